#include "privacy_agreement.h"

#include "design/app_theme.h"
#include "build_config.h"
#include "design/app_icons.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "shell/app_window.h"
#include "process/process_exit.h"
#include "main/role_services.h"
#include "main/settings_app.h"
#include "platform/assets.h"
#include "privacy/advertising_sdk_disclosure.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "utils/page_route.h"
#include "web_view.h"

#include "user/account_form.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPainter>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr AppIcons::Icon kListIcon = 0xe896;

QString &siteBaseOverride()
{
    static QString base;
    return base;
}

QString siteBase() { return siteBaseOverride().isEmpty() ? QString::fromUtf8(BuildConfig::siteBase) : siteBaseOverride(); }

QLabel *textLabel(const QString &text, int pixelSize, quint32 color, int weight = QFont::Normal)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(cssColor(color))
                             .arg(pixelSize)
                             .arg(weight == QFont::Normal ? 400 : 600));
    return label;
}

// A Select, Enter or Return press; on the TV platform also the game pad's A,
// which arrives as Select where the platform maps it.
bool isActivateKey(int key) { return key == Qt::Key_Select || key == Qt::Key_Enter || key == Qt::Key_Return; }

}  // namespace

PrivacyAgreementPage::PrivacyAgreementPage(QWidget *parent)
    : QWidget(parent), _declineFocusNode(new QPushButton), _agreeFocusNode(new QPushButton)
{
    setObjectName(QStringLiteral("privacyAgreementPage"));
    buildSettingsPageTheme().applyTo(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(SettingsPageTheme::scaffold));
    setPalette(pal);
    const S &s = S::current();
    const bool chinese = SettingsManager::isLanguageChinese();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    // Header: the logo beside "Welcome to" and the product's name.
    auto *header = new QHBoxLayout;
    header->setSpacing(16);
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("privacyLogo"));
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(Assets::path(QStringLiteral("images/logo/logo.png")));
    if (!pixmap.isNull()) {
        pixmap = pixmap.scaled(QSize(64, 64) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        logo->setPixmap(pixmap);
    }
    logo->setFixedSize(64, 64);
    header->addWidget(logo);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *welcome = textLabel(s.welcomeTo(), 15, SettingsPageTheme::hint);
    welcome->setObjectName(QStringLiteral("privacyWelcome"));
    QLabel *appname = textLabel(s.appname(), 22, SettingsPageTheme::listTitle, QFont::DemiBold);
    appname->setObjectName(QStringLiteral("privacyAppName"));
    names->addStretch(1);
    names->addWidget(welcome);
    names->addWidget(appname);
    names->addStretch(1);
    header->addLayout(names, 1);
    column->addLayout(header);

    // The scrolling body.
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 8, 0);
    bodyColumn->setSpacing(12);
    QLabel *line1 = textLabel(s.privacyLine1(), 14, SettingsPageTheme::listTitle);
    line1->setObjectName(QStringLiteral("privacyLine1"));
    bodyColumn->addWidget(line1);
    auto *links = new QLabel(linkParagraph(chinese, s.privacyLine2(), s.agreement(), s.and_(), s.privacy(), s.privacyLine3()));
    links->setObjectName(QStringLiteral("privacyLinks"));
    links->setTextFormat(Qt::RichText);
    links->setWordWrap(true);
    links->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    links->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(0xFF808080)));
    connect(links, &QLabel::linkActivated, this, [this](const QString &which) { openLink(which); });
    bodyColumn->addWidget(links);
    auto *divider = new QFrame;
    divider->setProperty("role", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    bodyColumn->addWidget(divider);
    QLabel *sdkTitle = textLabel(s.privacySdkTitle(), 16, SettingsPageTheme::listTitle, QFont::DemiBold);
    sdkTitle->setObjectName(QStringLiteral("privacySdkTitle"));
    bodyColumn->addWidget(sdkTitle);
    bodyColumn->addWidget(textLabel(s.privacySdkDesc(), 14, SettingsPageTheme::listTitle));
    bodyColumn->addWidget(textLabel(s.privacySdkBackground(), 14, SettingsPageTheme::listTitle));
    auto *listButton = new QPushButton(chinese ? QStringLiteral("查看广告SDK个人信息处理清单")
                                               : QStringLiteral("View advertising SDK data list"));
    listButton->setObjectName(QStringLiteral("privacySdkList"));
    listButton->setProperty("role", QStringLiteral("outlined"));
    listButton->setIcon(QIcon([] {
        QPixmap p(40, 40);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        AppIcons::paint(painter, QRectF(0, 0, 40, 40), kListIcon, 36, QColor::fromRgba(SettingsPageTheme::outlinedForeground));
        return p;
    }()));
    connect(listButton, &QPushButton::clicked, this, [this] { pushPageRoute(this, new AdvertisingSdkDisclosurePage); });
    bodyColumn->addWidget(listButton, 0, Qt::AlignLeft);
    bodyColumn->addStretch(1);
    QScrollArea *scroll = AppTheme::verticalScrollArea(body);
    scroll->setObjectName(QStringLiteral("privacyScroll"));
    column->addWidget(scroll, 1);

    // The bottom bar: decline on the left, agree on the right.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(16);
    _declineFocusNode->setObjectName(QStringLiteral("privacyDecline"));
    _declineFocusNode->setText(s.privacyDecline());
    _declineFocusNode->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }"
                                                    " QPushButton:focus { border: 2px solid %2; }")
                                         .arg(cssColor(0xFF9E9E9E), cssColor(0xFF344054)));
    _agreeFocusNode->setObjectName(QStringLiteral("privacyAgree"));
    _agreeFocusNode->setText(s.privacyAgree());
    _agreeFocusNode->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }"
                                                  " QPushButton:focus { border: 2px solid %2; }")
                                       .arg(cssColor(accent), cssColor(0xFF0B3F86)));
    for (QPushButton *b : {_declineFocusNode, _agreeFocusNode}) {
        b->setMinimumHeight(44);
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
    }
    connect(_declineFocusNode, &QPushButton::clicked, this, [this] { onDecline(); });
    connect(_agreeFocusNode, &QPushButton::clicked, this, [this] { onContinue(this); });
    bar->addStretch(1);
    bar->addWidget(_declineFocusNode, 2);
    bar->addStretch(1);
    bar->addWidget(_agreeFocusNode, 2);
    bar->addStretch(1);
    column->addLayout(bar);
}

QString PrivacyAgreementPage::termsUrl(bool chinese)
{
    return siteBase() + (chinese ? QStringLiteral("/agreement.html") : QStringLiteral("/en/agreement.html"));
}

QString PrivacyAgreementPage::privacyUrl(bool chinese)
{
    return siteBase() + (chinese ? QStringLiteral("/privacy.html") : QStringLiteral("/en/privacy.html"));
}

void PrivacyAgreementPage::setSiteBaseForTests(const QString &base)
{
    siteBaseOverride() = base;
    WebViewHosts::addForTests(QUrl(base).host());  // the stand-in pages are shown
}

QString PrivacyAgreementPage::linkParagraph(bool chinese, const QString &line2, const QString &agreement,
                                            const QString &and_, const QString &privacy, const QString &line3)
{
    const auto link = [chinese](const QString &href, const QString &text) {
        const QString shown = chinese ? QStringLiteral("《") + text + QStringLiteral("》")
                                      : QStringLiteral(" \"") + text + QStringLiteral("\" ");
        return QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
            .arg(href, cssColor(accent), shown.toHtmlEscaped());
    };
    return line2.toHtmlEscaped() + link(QStringLiteral("terms"), agreement) + and_.toHtmlEscaped()
           + link(QStringLiteral("privacy"), privacy) + line3.toHtmlEscaped();
}

void PrivacyAgreementPage::openLink(const QString &which)
{
    const bool chinese = SettingsManager::isLanguageChinese();
    const S &s = S::current();
    if (which == QLatin1String("terms"))
        showPolicyWebPage(this, termsUrl(chinese), s.agreement());
    else if (which == QLatin1String("privacy"))
        showPolicyWebPage(this, privacyUrl(chinese), s.privacy());
}

void PrivacyAgreementPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    _agreeFocusNode->setFocus(Qt::OtherFocusReason);
}

bool PrivacyAgreementPage::eventFilter(QObject *watched, QEvent *event)
{
    // The TV platform acts on key-down, every other layout on key-up; the
    // other direction and every other key pass on.
    const QEvent::Type acting = StatManager::isTv() ? QEvent::KeyPress : QEvent::KeyRelease;
    if (event->type() != acting || (watched != _agreeFocusNode && watched != _declineFocusNode))
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == _agreeFocusNode) {
        if (key == Qt::Key_Left) {
            _declineFocusNode->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (isActivateKey(key)) {
            onContinue(this);
            return true;
        }
    } else {
        if (key == Qt::Key_Right) {
            _agreeFocusNode->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (isActivateKey(key)) {
            onDecline();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrivacyAgreementPage::onDecline()
{
    qDebug().noquote() << QStringLiteral("不同意");
    // Through the exit hooks: pending settings writes land first.
    ProcessExit::exit(0);
}

QFuture<void> PrivacyAgreementPage::onContinue(QWidget *context)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QPointer<QWidget> page(context);
    // 1. Consent is stored before any service starts: a process that ends on
    //    the way shows the clock page at its next start.
    //    A failed write is the store's to log; the services start all the same.
    whenDone(SettingsManager::setAgreePrivacy(), QCoreApplication::instance(), [promise, page] {
        RoleServices &services = RoleServices::instance();
        if (services.initWeixin)
            services.initWeixin();  // not awaited
        if (services.initUpdate)
            services.initUpdate();
        auto afterStat = [promise, page] {
            RoleServices &services = RoleServices::instance();
            if (services.refreshRemoteAdConfig)
                services.refreshRemoteAdConfig();
            if (services.reportPolicyState)
                services.reportPolicyState(QStringLiteral("first_install_consent"));
            qDebug().noquote() << QStringLiteral("PrivacyAgreement: 当前广告不可展示，跳过广告初始化");
            if (page) {
                // The root app in the page's place; consent being current, it shows the clock page.
                auto *window = qobject_cast<AppWindow *>(page->window());
                QWidget *root = page;
                while (root && !qobject_cast<SettingsApp *>(root))
                    root = root->parentWidget();
                if (window && root && window->page() == root && services.makeSettingsApp)
                    window->setPage(services.makeSettingsApp());
            }
            promise->finish();
        };
        if (services.initStat)
            services.initStat(true, afterStat);
        else
            afterStat();
    });
    return promise->future();
}

#include "settings/about_widget.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "build_config.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "settings/page_contents.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"
#include "utils/utils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QPointer>

namespace {

constexpr AppIcons::Icon kUpgrade = 0xf0fb;
constexpr AppIcons::Icon kHome = 0xe88a;
constexpr AppIcons::Icon kHelp = 0xe887;
constexpr AppIcons::Icon kLock = 0xe897;
constexpr AppIcons::Icon kPrivacyTip = 0xf0dc;
constexpr AppIcons::Icon kDone = 0xe876;

const S &texts(const QWidget *context)
{
    const S *s = S::maybeOf(context);
    return s ? *s : S::current();
}

// A list row: icon, title, then either a trailing text or a right arrow.
class AboutRow : public QAbstractButton {
public:
    AboutRow(AppIcons::Icon icon, const QString &title, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
    {
        setText(title);
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(52, 0, 16, 0);
        row->addStretch(1);
        m_trailing = new QLabel(this);
        m_trailing->setFont(AppTheme::font(12));
        QPalette pal = m_trailing->palette();
        pal.setColor(QPalette::WindowText, AppTheme::color(0xFF9E9E9E));
        m_trailing->setPalette(pal);
        m_trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_trailing);
    }
    QLabel *trailing() const { return m_trailing; }
    void setArrow(bool arrow) { m_arrow = arrow; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            p.fillRect(rect(), AppTheme::color(AppTheme::pressedFill));
        else if (underMouse() || hasFocus())
            p.fillRect(rect(), AppTheme::color(AppTheme::hoverFill));
        // Laid out left to right, mirrored as a whole right to left.
        const auto visual = [this](const QRect &r) { return QStyle::visualRect(layoutDirection(), rect(), r); };
        AppIcons::paint(p, visual(QRect(16, 0, 24, height())), m_icon, 22, AppTheme::color(AppTheme::listTitle));
        p.setPen(AppTheme::color(AppTheme::textPrimary));
        p.setFont(AppTheme::font(15));
        p.drawText(visual(QRect(52, 0, width() - 52 - 48, height())), Qt::AlignVCenter | Qt::AlignLeading, text());
        if (m_arrow)
            AppIcons::paint(p, visual(QRect(width() - 40, 0, 24, height())),
                            AppIcons::forDirection(AppIcons::chevronRight, layoutDirection()), 22,
                            AppTheme::color(0xFF9E9E9E));
    }

private:
    AppIcons::Icon m_icon;
    QLabel *m_trailing;
    bool m_arrow = false;
};

// A white card with rounded corners around rows.
class AboutCard : public QWidget {
public:
    explicit AboutCard(QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(0);
    }
    void add(QWidget *row) { static_cast<QVBoxLayout *>(layout())->addWidget(row); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(AppTheme::surface));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

struct Link {
    const char *key;
    AppIcons::Icon icon;
    const char *path;
};
constexpr Link kLinks[] = {
    {"homepage", kHome, ""},
    {"faq", kHelp, "/faq.html"},
    {"agreement", kLock, "/agreement.html"},
    {"privacy", kPrivacyTip, "/privacy.html"},
};

QString linkTitle(const S &s, const QString &key)
{
    if (key == QLatin1String("homepage"))
        return s.homepage();
    if (key == QLatin1String("faq"))
        return s.faq();
    if (key == QLatin1String("agreement"))
        return s.agreement();
    return s.privacy();
}

bool usable(const UpdateInfo &info)
{
    const auto &check = PageContents::instance().updateOfferUsable;
    return info.type > 0 && (!check || check(info));
}

}  // namespace

AboutWidget::AboutWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutWidget"));
    const S &s = texts(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The text is taken now and stays while the page is open.
    UpdateInfo info = PageContents::instance().updateInfo ? PageContents::instance().updateInfo() : UpdateInfo{};
    // An offer this build cannot carry out (an installer without a launcher) is none here.
    if (!usable(info))
        info.type = 0;
    auto *versionCard = new AboutCard(this);
    auto *version = new AboutRow(kUpgrade, s.version(), versionCard);
    version->setObjectName(QStringLiteral("about-version"));
    const auto &checked = PageContents::instance().updateChecked;
    version->trailing()->setText(versionRowText(info.type, info.newVersion, info.version, checked && checked()));
    m_versionRow = version;
    m_versionText = version->trailing();
    connect(version, &QAbstractButton::clicked, this, &AboutWidget::checkForUpdate);
    versionCard->add(version);
    column->addWidget(versionCard);
    column->addSpacing(8);

    auto *links = new AboutCard(this);
    for (const Link &link : kLinks) {
        const QString key = QString::fromLatin1(link.key);
        auto *row = new AboutRow(link.icon, linkTitle(s, key), links);
        row->setObjectName(QStringLiteral("about-") + key);
        row->setArrow(true);
        const QString address = pageAddress(QString::fromLatin1(link.path));
        // The page stays open; a browser that does not start is logged by the start.
        connect(row, &QAbstractButton::clicked, this, [address] { Utils::start("open", address, {}, 1); });
        links->add(row);
    }
    column->addWidget(links);
    column->addStretch(1);
}

QAbstractButton *AboutWidget::linkRow(const QString &key) const
{
    return findChild<QAbstractButton *>(QStringLiteral("about-") + key);
}

QString AboutWidget::versionRowText(int type, const QString &newVersion, const QString &currentVersion, bool checked)
{
    const S &s = S::current();
    if (type != 0)
        return s.newVersionAvailable(newVersion).trimmed();
    if (!checked)
        return currentVersion.trimmed().isEmpty() ? QString() : QStringLiteral("v") + currentVersion;
    if (currentVersion.trimmed().isEmpty())
        return s.latest();
    return QStringLiteral("v") + currentVersion + QLatin1Char(' ') + s.latest();
}

QString AboutWidget::pageAddress(const QString &path)
{
    QString base = QString::fromUtf8(BuildConfig::siteBase);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

void AboutWidget::checkForUpdate()
{
    QPointer<AboutWidget> self(this);
    PageContents::instance().checkUpdate([self](std::optional<UpdateInfo> info) {
        if (!self)
            return;
        const S &s = texts(self);
        if (!info) {
            // The check failed: no claim that this is the latest version.
            showIconTips(self, s.networkErrorPleaseRetry(), 2000, AppIcons::errorOutline);
            return;
        }
        if (info->type < 1 || !usable(*info)) {
            showIconTips(self, s.alreadyLatestVersion(), 1000, kDone);
            return;
        }
        const auto &dialog = PageContents::instance().showUpdateDialog;
        if (!dialog) {
            logInfo(QStringLiteral("No update dialog in this build; nothing opened"));
            return;
        }
        dialog(self, info->url, QStringLiteral("v") + info->newVersion + QLatin1Char(' ') + info->logs, false,
               s.detectedNewVersion(), 280);
    });
}

AboutPage::AboutPage(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    auto *title = new QLabel(texts(parent).about(), this);
    title->setFont(AppTheme::font(18, 700));
    title->setFixedHeight(56);
    column->addWidget(title);
    m_content = new AboutWidget(this);
    column->addWidget(m_content, 1);
}

void showAboutPage(QWidget *context)
{
    CommonDialogOptions o;
    o.title = texts(context).about();
    o.showBack = true;
    o.showClose = false;
    o.showActions = false;
    o.barrierDismissible = false;
    showCommonDialog(context, new AboutWidget, std::move(o));
}

#include "user/user_info_page.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/elided_label.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "platform/timers.h"
#include "settings/force_portrait_wrapper.h"
#include "settings/settings_manager.h"
#include "settings/show_pages.h"
#include "stat/stat_manager.h"
#include "user/account_form.h"
#include "user/account_security_panel.h"
#include "user/change_password.h"
#include "user/edit_nickname.h"
#include "user/user_header_card.h"
#include "user/user_manager.h"
#include "utils/common_dialog.h"
#include "utils/loading_overlay.h"
#include "utils/toast.h"
#include "weixin/weixin_manager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr quint32 kPrimary = AppTheme::accent;
constexpr quint32 kRedAccent = 0xFFFF5252;
constexpr quint32 kOnSurface = 0xFF1B1B1F;

namespace Icon {
constexpr char16_t badge = 0xea67;
constexpr char16_t chat = 0xe0b7;  // the WeChat glyph of the sign-in dialog
constexpr char16_t phone = 0xe0cd;
constexpr char16_t email = 0xe0be;
constexpr char16_t lock = 0xe897;
constexpr char16_t message = 0xe0c9;
constexpr char16_t refresh = 0xe5d5;
constexpr char16_t logout = 0xe9ba;
constexpr char16_t deleteOutline = 0xe92e;
constexpr char16_t login = 0xea77;
constexpr char16_t accountCircle = 0xe853;
constexpr char16_t warningAmber = 0xf083;
}  // namespace Icon

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &style = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// An icon of the Material font as a small fixed label.
QLabel *iconLabel(char16_t icon, int size, quint32 color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    AppIcons::paint(p, QRectF(0, 0, size, size), icon, size, AppTheme::color(color));
    p.end();
    label->setPixmap(pm);
    return label;
}

QPushButton *iconTextButton(char16_t icon, quint32 iconColor, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setIcon(materialIcon(icon, iconColor, 20));
    b->setIconSize(QSize(20, 20));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

template <typename T> std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

void finishWith(const std::shared_ptr<QPromise<void>> &promise) { promise->finish(); }
template <typename T> void finishWith(const std::shared_ptr<QPromise<T>> &promise, T value)
{
    promise->addResult(std::move(value));
    promise->finish();
}

}  // namespace

// ---------------------------------------------------------------------------
// Page
// ---------------------------------------------------------------------------

UserInfoPage::UserInfoPage(std::function<void()> onChanged_, bool inDialog_, QWidget *parent)
    : QWidget(parent), onChanged(std::move(onChanged_)), inDialog(inDialog_)
{
    setObjectName(QStringLiteral("userInfoPage"));
    buildSettingsPageTheme().applyTo(this);
    m_state = new _UserInfoPageState(this);
}

UserInfoPage::~UserInfoPage() = default;

void UserInfoPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(SettingsPageTheme::scaffold));
    if (inDialog)
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    else
        p.drawRect(rect());
}

// ---------------------------------------------------------------------------
// State: building
// ---------------------------------------------------------------------------

_UserInfoPageState::_UserInfoPageState(UserInfoPage *page) : QObject(page), m_page(page)
{
    m_layout = new QVBoxLayout(page);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    build();
}

bool _UserInfoPageState::mounted() const
{
    if (!m_page)
        return false;
    const OverlayLayer *layer = OverlayLayer::enclosing(m_page);
    return !layer || !layer->isFinished();
}

void _UserInfoPageState::build()
{
    QWidget *content = UserManager::isLogin() ? buildSignedIn() : buildSignedOut();
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_layout->addWidget(content);
    content->show();
}

QWidget *_UserInfoPageState::titleBar(const QString &title, bool withRefresh)
{
    const S &s = S::of(m_page);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("accountTitleBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 8, 8, 4);
    row->setSpacing(4);
    auto *label = plainLabel(title, bar);
    label->setObjectName(QStringLiteral("accountTitle"));
    label->setProperty("role", "appBarTitle");
    row->addWidget(label, 1);
    if (withRefresh) {
        if (_refreshing) {
            auto *ring = new BusyRing(kPrimary, 20, bar);
            ring->setObjectName(QStringLiteral("refreshRing"));
            auto *box = new QWidget(bar);
            box->setFixedSize(48, 48);
            auto *centre = new QHBoxLayout(box);
            centre->setContentsMargins(0, 0, 0, 0);
            centre->addWidget(ring, 0, Qt::AlignCenter);
            row->addWidget(box);
            m_refreshRing = ring;
        } else {
            auto *refresh = new DesktopDialogIconButton(Icon::refresh, s.refreshInfo(), [this] { _refreshUser(); }, bar);
            refresh->setObjectName(QStringLiteral("refreshButton"));
            row->addWidget(refresh);
        }
    }
    if (m_page->inDialog && StatManager::usesDialogLayout(m_page))
        row->addWidget(_desktopCloseAction());
    return bar;
}

QWidget *_UserInfoPageState::_desktopCloseAction()
{
    auto *close = new DesktopDialogCloseButton([this] { closeRoute(); });
    close->setObjectName(QStringLiteral("accountClose"));
    return close;
}

QWidget *_UserInfoPageState::buildSignedIn()
{
    const S &s = S::of(m_page);
    const UserInfo &u = UserManager::_userInfo;
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("accountSignedIn"));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar(s.accountInfo(), true));

    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(20, 8, 20, 20);
    list->setSpacing(16);
    list->addWidget(new UserHeaderCard({}, body));

    const bool weixinBound = !u.weixinId.isEmpty();
    const bool phoneBound = !u.phone.isEmpty();
    const bool emailBound = !u.email.isEmpty();
    auto named = [](QWidget *row, const char *name) {
        row->setObjectName(QLatin1String(name));
        return row;
    };
    QList<QWidget *> rows;
    rows << named(_bindRow(Icon::badge, true, s.nickname(),
                           {0xFF5E7CE2, _displayNickname(u), s.modify(), [this] { _doEditNickname(); }}),
                  "nicknameRow");
    rows << named(_bindRow(Icon::chat, weixinBound, s.wechat(),
                           {0xFF07C160, weixinBound ? s.bound() : s.notBound(),
                            weixinBound ? s.unbind() : s.bindWeChat(),
                            [this, weixinBound] { weixinBound ? _doUnbindWeixin() : _doBindWeixin(); }, true,
                            weixinBound}),
                  "weixinRow");
    rows << named(_bindRow(Icon::phone, phoneBound, s.phoneNumber(),
                           {std::nullopt, u.phone, phoneBound ? s.unbind() : s.bind(),
                            [this, phoneBound] { phoneBound ? _doUnbindPhone() : _doBindPhone(); }, true, phoneBound}),
                  "phoneRow");
    rows << named(_bindRow(Icon::email, emailBound, s.email(),
                           {std::nullopt, u.email, emailBound ? s.unbind() : s.bind(),
                            [this, emailBound] { emailBound ? _doUnbindEmail() : _doBindEmail(); }, true, emailBound}),
                  "emailRow");
    rows << named(_bindRow(Icon::lock, u.hasPassword, s.loginPassword(),
                           {0xFF7E57C2, {}, u.hasPassword ? s.modifyPassword() : s.setPassword(),
                            [this] { _doPasswordAction(); }, false, false}),
                  "passwordRow");
    if (!u.qq.isEmpty())
        rows << named(_bindRow(Icon::message, true, s.qq(), {std::nullopt, u.qq, {}, {}}), "qqRow");
    list->addWidget(_sectionCard(rows, s.profileInfo()));

    auto *logout = iconTextButton(Icon::logout, kRedAccent, s.logout(), body);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setMinimumHeight(48);
    logout->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                         " border-radius: 10px; font-size: 15px; }"
                                         "QPushButton:hover { background: %3; }")
                              .arg(cssColor(kRedAccent), cssColor(AppTheme::color(kRedAccent, 0.6).rgba()),
                                   cssColor(AppTheme::color(kRedAccent, 0.06).rgba())));
    connect(logout, &QPushButton::clicked, this, [this] { _doLogout(); });
    list->addWidget(logout);

    const quint32 faint = AppTheme::color(kOnSurface, 0.35).rgba();
    auto *remove = iconTextButton(Icon::deleteOutline, faint, s.deleteAccount(), body);
    remove->setObjectName(QStringLiteral("deleteAccountButton"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                         " font-size: 13px; padding: 6px 12px; }"
                                         "QPushButton:hover { text-decoration: underline; }")
                              .arg(cssColor(faint)));
    connect(remove, &QPushButton::clicked, this, [this] { _showDeleteAccountDialog(); });
    list->addWidget(remove, 0, Qt::AlignHCenter);
    list->addStretch(1);

    column->addWidget(AppTheme::verticalScrollArea(body), 1);
    auto *wrapper = new ForcePortraitWrapper(root);
    return wrapper;
}

QWidget *_UserInfoPageState::buildSignedOut()
{
    const S &s = S::of(m_page);
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("accountSignedOut"));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar(s.loginYourAccount(), false));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(32, 24, 32, 48);
    body->setSpacing(12);
    body->addStretch(1);
    auto *tile = new QWidget(root);
    tile->setFixedSize(96, 96);
    tile->setObjectName(QStringLiteral("signInTile"));
    tile->setStyleSheet(QStringLiteral("QWidget#signInTile { background: %1; border-radius: 24px; }")
                            .arg(cssColor(AppTheme::color(kPrimary, 0.1).rgba())));
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(iconLabel(Icon::accountCircle, 56, kPrimary, tile), 0, Qt::AlignCenter);
    body->addWidget(tile, 0, Qt::AlignHCenter);
    body->addSpacing(8);
    auto *headline = plainLabel(s.pleaseLoginFirst(), root,
                                QStringLiteral("color: %1; font-size: 20px; font-weight: bold;")
                                    .arg(cssColor(AppTheme::textPrimary)));
    headline->setObjectName(QStringLiteral("pleaseLoginFirst"));
    headline->setAlignment(Qt::AlignCenter);
    body->addWidget(headline);
    auto *hint = plainLabel(s.loginToEnjoyMoreBenefits(), root,
                            QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(AppTheme::textSecondary)));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    body->addWidget(hint);
    body->addSpacing(12);
    auto *login = iconTextButton(Icon::login, 0xFFFFFFFF, s.loginRegister(), root);
    login->setObjectName(QStringLiteral("signInButton"));
    login->setProperty("role", "filled");
    login->setMinimumSize(200, 48);
    connect(login, &QPushButton::clicked, this, [this] {
        whenReady<bool>(showLoginPage(m_page), this, [this](bool signedIn) {
            if (!signedIn || !mounted())
                return;
            build();
            callChanged();
        });
    });
    body->addWidget(login, 0, Qt::AlignHCenter);
    body->addStretch(2);
    column->addLayout(body, 1);
    return root;
}

QWidget *_UserInfoPageState::_sectionCard(const QList<QWidget *> &rows, const QString &title)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("sectionCard"));
    card->setStyleSheet(QStringLiteral("QFrame#sectionCard { background: white; border: 1px solid %1;"
                                       " border-radius: 14px; }")
                            .arg(cssColor(SettingsPageTheme::cardBorder)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(4);
    if (!title.isEmpty()) {
        auto *heading = plainLabel(title, card,
                                   QStringLiteral("color: %1; font-size: 14px; font-weight: 600;")
                                       .arg(cssColor(AppTheme::listTitle)));
        heading->setObjectName(QStringLiteral("sectionTitle"));
        column->addWidget(heading);
    }
    for (QWidget *w : _withDividers(rows))
        column->addWidget(w);
    return card;
}

QList<QWidget *> _UserInfoPageState::_withDividers(const QList<QWidget *> &rows)
{
    QList<QWidget *> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *line = new QFrame;
            line->setObjectName(QStringLiteral("rowDivider"));
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(SettingsPageTheme::divider)));
            out << line;
        }
        out << rows[i];
    }
    return out;
}

QWidget *_UserInfoPageState::_bindRow(char16_t icon, bool bound, const QString &label, const BindRowOptions &o)
{
    const S &s = S::of(m_page);
    const quint32 iconColor = o.iconColor.value_or(kPrimary);
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 10, 0, 10);
    h->setSpacing(12);
    auto *tile = new QWidget(row);
    tile->setFixedSize(36, 36);
    tile->setObjectName(QStringLiteral("rowIconTile"));
    tile->setStyleSheet(QStringLiteral("QWidget#rowIconTile { background: %1; border-radius: 10px; }")
                            .arg(cssColor(AppTheme::color(iconColor, 0.12).rgba())));
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(iconLabel(icon, 20, iconColor, tile), 0, Qt::AlignCenter);
    h->addWidget(tile, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto *caption = plainLabel(label, row,
                               QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(AppTheme::textSecondary)));
    caption->setObjectName(QStringLiteral("rowLabel"));
    texts->addWidget(caption);
    if (o.showValue) {
        const QString shown = !bound ? s.notBound() : (o.value.isEmpty() ? s.bound() : o.value);
        const QColor colour = bound ? AppTheme::color(AppTheme::textPrimary) : AppTheme::color(kOnSurface, 0.4);
        auto *value = new ElidedLabel(shown, AppTheme::font(15, bound ? QFont::Medium : QFont::Normal), colour,
                                      Qt::AlignLeft | Qt::AlignVCenter, row);
        value->setObjectName(QStringLiteral("rowValue"));
        texts->addWidget(value);
    }
    h->addLayout(texts, 1);
    if (o.onAction) {
        const quint32 colour = o.destructiveAction ? kRedAccent : kPrimary;
        auto *action = new QPushButton(o.actionLabel, row);
        action->setObjectName(QStringLiteral("rowAction"));
        action->setCursor(Qt::PointingHandCursor);
        action->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                             " border-radius: 8px; padding: 6px 10px; min-width: 0; min-height: 0;"
                                             " font-size: 13px; }"
                                             "QPushButton:hover { background: %2; }")
                                  .arg(cssColor(colour), cssColor(AppTheme::color(colour, 0.08).rgba())));
        connect(action, &QPushButton::clicked, this, [callback = o.onAction] { callback(); });
        h->addWidget(action, 0, Qt::AlignVCenter);
    }
    return row;
}

QString _UserInfoPageState::_displayNickname(const UserInfo &record)
{
    const QString name = UserManager::decodeNickname(record.nickname).trimmed();
    return name.isEmpty() ? S::current().userDefaultName() : name;
}

// ---------------------------------------------------------------------------
// State: small helpers
// ---------------------------------------------------------------------------

void _UserInfoPageState::toast(const QString &text) { AppToast::show(m_page->window(), text); }

void _UserInfoPageState::closeRoute()
{
    if (mounted())
        closeCommonDialog(m_page);
}

void _UserInfoPageState::callChanged()
{
    if (m_page->onChanged)
        m_page->onChanged();
}

QString _UserInfoPageState::_dialogCancelButtonStyle(const QWidget *context)
{
    const bool dark = context && context->palette().color(QPalette::Window).lightness() < 128;
    const QColor c = dark ? AppTheme::color(0xFFE4E2E6, 0.75) : AppTheme::color(kOnSurface, 0.62);
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 8px 14px;"
                          " border-radius: 8px; min-width: 0; }"
                          "QPushButton:hover { background: rgba(0, 0, 0, 0.05); }")
        .arg(cssColor(c.rgba()));
}

QString _UserInfoPageState::_dialogPrimaryButtonStyle(const QWidget *)
{
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 8px 14px;"
                          " border-radius: 8px; min-width: 0; font-weight: 600; }"
                          "QPushButton:hover { background: %2; }")
        .arg(cssColor(kPrimary), cssColor(AppTheme::color(kPrimary, 0.08).rgba()));
}

QString _UserInfoPageState::_dialogDangerButtonStyle()
{
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 8px 14px;"
                          " border-radius: 8px; min-width: 0; font-weight: 600; }"
                          "QPushButton:hover { background: %2; }")
        .arg(cssColor(kRedAccent), cssColor(AppTheme::color(kRedAccent, 0.08).rgba()));
}

QFuture<QVariant> _UserInfoPageState::showPageDialog(const QString &name, QWidget *title, QWidget *content,
                                                     const QList<DialogAction> &actions)
{
    auto *card = new QFrame;
    card->setObjectName(name);
    buildSettingsPageTheme().applyTo(card);
    card->setStyleSheet(card->styleSheet() +
                        QStringLiteral("QFrame#%1 { background: white; border-radius: 16px; }").arg(name));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(14);
    column->addWidget(title);
    column->addWidget(content, 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch(1);
    for (const DialogAction &a : actions) {
        auto *b = new QPushButton(a.text, card);
        b->setObjectName(a.name);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(a.style == ActionStyle::cancel    ? _dialogCancelButtonStyle(m_page)
                         : a.style == ActionStyle::primary ? _dialogPrimaryButtonStyle(m_page)
                                                           : _dialogDangerButtonStyle());
        if (a.value.isValid())
            connect(b, &QPushButton::clicked, card, [card, value = a.value] { closeCommonDialog(card, value); });
        row->addWidget(b);
    }
    column->addLayout(row);
    card->setFixedWidth(360);
    card->adjustSize();
    const QSize size(360, std::max(card->heightForWidth(360), card->sizeHint().height()));
    return showFramedDialog(m_page, card, QSizeF(size), true);
}

QFuture<QVariant> _UserInfoPageState::showQuestion(const QString &name, const QString &title, const QString &text,
                                                   const QList<DialogAction> &actions)
{
    auto *heading = plainLabel(title, nullptr,
                               QStringLiteral("color: %1; font-size: 18px; font-weight: 600;")
                                   .arg(cssColor(AppTheme::textPrimary)));
    heading->setObjectName(QStringLiteral("dialogTitle"));
    auto *body = plainLabel(text, nullptr,
                            QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(AppTheme::textSecondary)));
    body->setObjectName(QStringLiteral("dialogText"));
    body->setWordWrap(true);
    return showPageDialog(name, heading, body, actions);
}

// ---------------------------------------------------------------------------
// State: refresh, binding and unbinding
// ---------------------------------------------------------------------------

QFuture<void> _UserInfoPageState::_refreshUser()
{
    if (!UserManager::isLogin())
        return QtFuture::makeReadyFuture();
    _refreshing = true;
    build();
    auto promise = startedPromise<void>();
    whenReady<ErrorInfo>(
        UserManager::requestUserInfo(SettingsManager::_userToken), this,
        [this, promise](ErrorInfo) {
            if (mounted()) {
                _refreshing = false;
                build();
                callChanged();
            }
            finishWith(promise);
        },
        [this, promise] {
            _refreshing = false;
            if (mounted())
                build();
            finishWith(promise);
        });
    return promise->future();
}

int _UserInfoPageState::_boundCredentialCount(const UserInfo &record)
{
    int count = 0;
    for (const QString *text : {&record.phone, &record.email, &record.weixinId})
        if (!text->trimmed().isEmpty())
            ++count;
    return count;
}

bool _UserInfoPageState::_ensureCanUnbind()
{
    if (_boundCredentialCount(UserManager::_userInfo) > 1)
        return true;
    toast(S::of(m_page).keepOneBinding());
    return false;
}

QString _UserInfoPageState::_errorText(const ErrorInfo &result, const QString &fallback)
{
    if (result.errcode == -28)
        return S::current().keepOneBinding();
    if (!result.errmsg.isEmpty())
        return result.errmsg;
    return fallback + QStringLiteral("(%1)").arg(result.errcode);
}

QFuture<void> _UserInfoPageState::refreshAfterPanel(const QFuture<bool> &panel)
{
    auto promise = startedPromise<void>();
    whenReady<bool>(panel, this, [this, promise](bool ok) {
        if (!ok || !mounted())
            return finishWith(promise);
        whenDone(_refreshUser(), this, [promise] { finishWith(promise); });
    });
    return promise->future();
}

namespace {
// A panel's result as a bool: true only for true (no value, a cancel: false).
QFuture<bool> isTrue(const QFuture<QVariant> &panel, QObject *context)
{
    auto promise = startedPromise<bool>();
    whenReady<QVariant>(panel, context, [promise](QVariant v) { finishWith(promise, v.toBool()); });
    return promise->future();
}
}  // namespace

QFuture<void> _UserInfoPageState::_doBindEmail()
{
    return refreshAfterPanel(isTrue(showAccountSecurityPanel(m_page, AccountSecurityMode::email), this));
}

QFuture<void> _UserInfoPageState::_doBindPhone()
{
    return refreshAfterPanel(isTrue(showAccountSecurityPanel(m_page, AccountSecurityMode::phone), this));
}

QFuture<void> _UserInfoPageState::_doBindWeixin() { return refreshAfterPanel(onWeixinBindSubmit(m_page)); }

QFuture<void> _UserInfoPageState::_doPasswordAction()
{
    return refreshAfterPanel(isTrue(showChangePassword(m_page), this));
}

QFuture<void> _UserInfoPageState::afterUnbind(const QFuture<ErrorInfo> &request)
{
    auto promise = startedPromise<void>();
    whenReady<ErrorInfo>(request, this, [this, promise](ErrorInfo result) {
        const S &s = S::of(m_page);
        if (!result.ok()) {
            toast(_errorText(result, s.unbindFailed()));
            return finishWith(promise);
        }
        toast(s.unbindSuccess());
        if (!mounted())
            return finishWith(promise);
        whenDone(_refreshUser(), this, [promise] { finishWith(promise); });
    });
    return promise->future();
}

QFuture<void> _UserInfoPageState::unbindWithPassword(bool email)
{
    if (!_ensureCanUnbind())
        return QtFuture::makeReadyFuture();
    auto promise = startedPromise<void>();
    whenReady<bool>(_ensurePasswordForSensitiveAction(), this, [this, promise, email](bool ok) {
        if (!ok || !mounted())
            return finishWith(promise);
        const S &s = S::of(m_page);
        whenReady<std::optional<QString>>(
            _showPasswordConfirmDialog(s.unbindPasswordTip(), email ? s.unbindEmail() : s.unbindPhone()), this,
            [this, promise, email](std::optional<QString> password) {
                if (!password)
                    return finishWith(promise);
                const QString token = SettingsManager::_userToken;
                whenDone(afterUnbind(email ? UserManager::unbindEmailWithPassword(*password, token)
                                           : UserManager::unbindPhoneWithPassword(*password, token)),
                         this, [promise] { finishWith(promise); });
            });
    });
    return promise->future();
}

QFuture<void> _UserInfoPageState::_doUnbindEmail() { return unbindWithPassword(true); }
QFuture<void> _UserInfoPageState::_doUnbindPhone() { return unbindWithPassword(false); }

QFuture<void> _UserInfoPageState::_doUnbindWeixin()
{
    if (!_ensureCanUnbind())
        return QtFuture::makeReadyFuture();
    const S &s = S::of(m_page);
    auto promise = startedPromise<void>();
    whenReady<QVariant>(showQuestion(QStringLiteral("unbindWeixinDialog"), s.unbindWeixin(), s.confirmUnbindWeixin(),
                                     {{s.cancel(), ActionStyle::cancel, false, QStringLiteral("dialogCancel")},
                                      {s.unbind(), ActionStyle::danger, true, QStringLiteral("dialogConfirm")}}),
                        this, [this, promise](QVariant answer) {
                            if (!answer.toBool())
                                return finishWith(promise);
                            whenDone(afterUnbind(UserManager::unbindWeixin(SettingsManager::_userToken)), this,
                                     [promise] { finishWith(promise); });
                        });
    return promise->future();
}

QFuture<void> _UserInfoPageState::_doLogout()
{
    const S &s = S::of(m_page);
    auto promise = startedPromise<void>();
    whenReady<QVariant>(
        showQuestion(QStringLiteral("logoutDialog"), s.logout(), s.confirmLogout(),
                     {{s.cancel(), ActionStyle::cancel, false, QStringLiteral("dialogCancel")},
                      {s.logout(), ActionStyle::danger, true, QStringLiteral("dialogConfirm")}}),
        this, [this, promise](QVariant answer) {
            if (!answer.toBool() || !mounted())
                return finishWith(promise);
            QPointer<QWidget> window = m_page->window();
            closeRoute();
            // The sign-out follows once the page has gone. One that could not
            // be stored leaves the user signed in, and says so.
            Timers::singleShot(100, [onChanged = m_page->onChanged, promise, window] {
                whenFinished(UserManager::logout(), [onChanged, promise, window](std::optional<QString> error) {
                    if (error && window)
                        AppToast::show(window, S::of(window).saveFailed(*error));
                    if (onChanged)
                        onChanged();
                    finishWith(promise);
                });
            });
        });
    return promise->future();
}

// ---------------------------------------------------------------------------
// State: nickname
// ---------------------------------------------------------------------------

std::optional<QString> _UserInfoPageState::_validateNickname(const QString &text)
{
    return NicknameRules::validate(text);
}

QFuture<void> _UserInfoPageState::_doEditNickname()
{
    const QString initial = UserManager::decodeNickname(UserManager::_userInfo.nickname).trimmed();
    auto promise = startedPromise<void>();
    auto after = [this, promise](bool saved) {
        if (saved && mounted()) {
            build();
            callChanged();
        }
        finishWith(promise);
    };
    if (StatManager::usesDialogLayout(m_page)) {
        whenReady<std::optional<bool>>(_showNicknameDialog(initial), this,
                                       [after](std::optional<bool> saved) { after(saved.value_or(false)); });
    } else {
        whenReady<QVariant>(showAccountPanelPage(m_page, new ForcePortraitWrapper(new EditNicknamePage(initial)), QVariant()), this,
                            [after](QVariant saved) { after(saved.toBool()); });
    }
    return promise->future();
}

QFuture<std::optional<bool>> _UserInfoPageState::_showNicknameDialog(const QString &initial)
{
    const S &s = S::of(m_page);
    auto *heading = plainLabel(s.editNickname(), nullptr,
                               QStringLiteral("color: %1; font-size: 18px; font-weight: 600;")
                                   .arg(cssColor(AppTheme::textPrimary)));
    heading->setObjectName(QStringLiteral("dialogTitle"));
    auto *field = new NicknameField(initial);
    auto *scroll = AppTheme::verticalScrollArea(field);
    scroll->setMinimumHeight(field->sizeHint().height() + 4);
    const QFuture<QVariant> dialog =
        showPageDialog(QStringLiteral("nicknameDialog"), heading, scroll,
                       {{s.cancel(), ActionStyle::cancel, false, QStringLiteral("dialogCancel")},
                        {s.save(), ActionStyle::primary, QVariant(), QStringLiteral("dialogConfirm")}});
    QWidget *card = OverlayLayer::enclosing(field) ? OverlayLayer::enclosing(field)->card() : nullptr;
    QPointer<NicknameField> guard = field;
    auto save = [this, guard, card] {
        if (!guard)
            return;
        whenReady<bool>(_saveNickname(guard->text()), guard.data(), [card, guard](bool saved) {
            if (saved && guard)
                closeCommonDialog(card ? card : guard.data(), true);
        });
    };
    if (card)
        if (auto *confirm = card->findChild<QPushButton *>(QStringLiteral("dialogConfirm")))
            connect(confirm, &QPushButton::clicked, field, save);
    connect(field, &NicknameField::submitted, field, save);
    field->edit()->setFocus();
    field->edit()->selectAll();
    auto promise = startedPromise<std::optional<bool>>();
    whenReady<QVariant>(dialog, this, [promise](QVariant v) {
        finishWith(promise, v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt);
    });
    return promise->future();
}

QFuture<bool> _UserInfoPageState::_saveNickname(const QString &text)
{
    if (const auto error = _validateNickname(text)) {
        toast(*error);
        return QtFuture::makeReadyFuture(false);
    }
    auto promise = startedPromise<bool>();
    LoadingOverlay *overlay = LoadingOverlay::start(m_page);
    QPointer<LoadingOverlay> loading = overlay;
    whenReady<ErrorInfo>(UserManager::updateNickname(text.trimmed(), SettingsManager::_userToken), this,
                         [this, promise, loading](ErrorInfo result) {
                             if (loading)
                                 loading->dismiss();
                             const S &s = S::of(m_page);
                             if (!result.ok()) {
                                 toast(_errorText(result, s.nicknameUpdateFailed()));
                                 // An expired sign-in signed the user out: the dialog
                                 // closes like after a save and the page follows.
                                 return finishWith(promise, !UserManager::isLogin());
                             }
                             toast(s.nicknameUpdated());
                             if (mounted()) {
                                 build();
                                 callChanged();
                             }
                             finishWith(promise, true);
                         });
    return promise->future();
}

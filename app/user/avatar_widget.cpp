#include "user/avatar_widget.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "generated/intl/s.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "settings/show_pages.h"
#include "user/account_form.h"
#include "user/network_avatar.h"
#include "user/user_manager.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr AppIcons::Icon kPersonOutline = 0xe7ff;
constexpr int kIconSize = 24;

}  // namespace

AvatarWidget::AvatarWidget(std::function<void()> onChanged_, QWidget *focusNode_, QWidget *parent)
    : QAbstractButton(parent), onChanged(std::move(onChanged_)), focusNode(focusNode_)
{
    setObjectName(QStringLiteral("avatarWidget"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 36);
    m_state = new _AvatarWidgetState(this);
    connect(this, &QAbstractButton::clicked, m_state, &_AvatarWidgetState::onPressed);
}

AvatarWidget::~AvatarWidget() = default;

void AvatarWidget::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AvatarWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (isDown() || m_hovered || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isDown() ? 46 : 20));
        p.drawRoundedRect(r.adjusted(2, 0, -2, 0), 18, 18);
    }
    // The signed-in form draws through its head image (a child).
    if (!m_state->isLoginForm()) {
        QRectF box(0, 0, kIconSize, kIconSize);
        box.moveCenter(r.center());
        _AvatarWidgetState::_buildDesktopFallbackIcon(p, box);
    }
}

_AvatarWidgetState::_AvatarWidgetState(AvatarWidget *widget) : QObject(widget), m_widget(widget)
{
    if (!_requested)
        _requestUserInfoOnce();
    connect(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed, this, [this] { build(); });
    build();
}

void _AvatarWidgetState::build()
{
    const bool isLogin = userStatusChangeNotifier().value();
    accountDebug(QStringLiteral("AvatarWidget build isLogin: %1").arg(isLogin ? "true" : "false"));
    if (isLogin)
        buildHasLoginWidget();
    else
        buildNoLoginWidget();
    m_widget->update();
}

void _AvatarWidgetState::buildNoLoginWidget()
{
    m_loginForm = false;
    delete m_avatar;
    m_widget->setToolTip(S::of(m_widget).login());
}

QString _AvatarWidgetState::tooltipFor(const QString &storedNickname)
{
    const QString name = UserManager::decodeNickname(storedNickname);
    return name.isEmpty() ? S::current().login() : name;
}

void _AvatarWidgetState::buildHasLoginWidget()
{
    m_loginForm = true;
    const QString name = UserManager::decodeNickname(UserManager::_userInfo.nickname);
    // A tooltip that looks like markup is rendered as such: a nickname is
    // handed over as plain text made safe.
    m_widget->setToolTip(name.isEmpty()               ? S::of(m_widget).login()
                         : Qt::mightBeRichText(name) ? Qt::convertFromPlainText(name, Qt::WhiteSpaceNormal)
                                                     : name);
    // The same address keeps its picture; another one loads afresh.
    if (m_avatar && m_avatar->url() == UserManager::_userInfo.headimg)
        return;
    delete m_avatar;
    m_avatar = _buildUserAvatarIcon();
}

NetworkAvatar *_AvatarWidgetState::_buildUserAvatarIcon()
{
    auto *avatar = new NetworkAvatar(UserManager::_userInfo.headimg, kIconSize, m_widget);
    avatar->setObjectName(QStringLiteral("avatarImage"));
    avatar->setFallback([](QPainter &p, const QRectF &r) { _buildDesktopFallbackIcon(p, r); });
    avatar->move((m_widget->width() - kIconSize) / 2, (m_widget->height() - kIconSize) / 2);
    avatar->show();
    // Kept centred when the bar lays the button out.
    class Centre : public QObject {
    public:
        Centre(NetworkAvatar *a, QWidget *w) : QObject(a), m_avatar(a) { w->installEventFilter(this); }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                auto *w = static_cast<QWidget *>(watched);
                m_avatar->move((w->width() - kIconSize) / 2, (w->height() - kIconSize) / 2);
            }
            return false;
        }

    private:
        NetworkAvatar *m_avatar;
    };
    new Centre(avatar, m_widget);
    return avatar;
}

void _AvatarWidgetState::_buildDesktopFallbackIcon(QPainter &painter, const QRectF &rect)
{
    AppIcons::paint(painter, rect, kPersonOutline, kIconSize, AppTheme::color(SettingsManager::_dateColor));
}

void _AvatarWidgetState::_requestUserInfoOnce()
{
    _requested = true;
    const QString token = SettingsManager::_userToken;
    if (token.isEmpty() || !UserManager::isLogin()) {
        accountDebug(QStringLiteral("AvatarWidget: no signed-in user, no refresh"));
        return;
    }
    accountDebug(QStringLiteral("AvatarWidget: refreshing the user record"));
    // Whichever comes first, the answer or the cap, decides; the other is ignored.
    auto decided = std::make_shared<bool>(false);
    QPointer<AvatarWidget> widget = m_widget;
    Timers::singleShot(refreshCapMs, [decided] {
        if (std::exchange(*decided, true))
            return;
        accountDebug(QStringLiteral("AvatarWidget: user record refresh failed: no answer within 5 s"));
    });
    whenReady<ErrorInfo>(
        UserManager::requestUserInfo(token), QCoreApplication::instance(),
        [decided, widget](ErrorInfo result) {
            if (std::exchange(*decided, true))
                return;
            accountDebug(QStringLiteral("AvatarWidget: user record refreshed (errcode %1)").arg(result.errcode));
            if (widget && widget->onChanged)
                widget->onChanged();
        },
        [decided] {
            if (std::exchange(*decided, true))
                return;
            accountDebug(QStringLiteral("AvatarWidget: user record refresh failed"));
        });
}

void _AvatarWidgetState::onPressed()
{
    QPointer<AvatarWidget> widget = m_widget;
    if (!m_loginForm) {
        // The sign-in dialog closes itself on success; the notifier then
        // switches this button to its signed-in form.
        showLoginPage(m_widget);
        return;
    }
    whenDone(showUserInfoPage(m_widget), this, [widget] {
        if (widget && widget->onChanged)
            widget->onChanged();
    });
}

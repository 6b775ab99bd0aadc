#include "user/user_header_card.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/elided_label.h"
#include "generated/intl/s.h"
#include "user/network_avatar.h"
#include "user/user_manager.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr AppIcons::Icon kPersonOutline = 0xe7ff;
constexpr int kAvatar = 60;
constexpr quint32 kPrimary = AppTheme::accent;
constexpr quint32 kOnSurfaceLight = 0xFF1B1B1F;
constexpr quint32 kOnSurfaceDark = 0xFFE4E2E6;

// The default avatar as a widget of its own.
class DefaultAvatar : public QWidget {
public:
    explicit DefaultAvatar(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("defaultAvatar"));
        setFixedSize(kAvatar, kAvatar);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.setClipPath(circle);
        paintDefaultAvatar(p, rect());
    }
};

// The chevron that closes a tappable card's row, in the card's current look.
class Chevron : public QWidget {
public:
    explicit Chevron(UserHeaderCard *card) : QWidget(card), m_card(card)
    {
        setObjectName(QStringLiteral("headerChevron"));
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const quint32 onSurface = m_card->isDark() ? kOnSurfaceDark : kOnSurfaceLight;
        AppIcons::paint(p, QRectF(rect()), AppIcons::forDirection(AppIcons::chevronRight, layoutDirection()), 24,
                        AppTheme::color(onSurface, 0.45));
    }

private:
    UserHeaderCard *m_card;
};

}  // namespace

void paintDefaultAvatar(QPainter &painter, const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, AppTheme::color(kPrimary));
    gradient.setColorAt(1, AppTheme::color(kPrimary, 0.65));
    painter.fillRect(rect, gradient);
    AppIcons::paint(painter, rect, kPersonOutline, 36, Qt::white);
}

UserHeaderCard::UserHeaderCard(std::function<void()> onTap_, QWidget *parent) : QWidget(parent), onTap(std::move(onTap_))
{
    setObjectName(QStringLiteral("userHeaderCard"));
    const S &s = S::of(this);
    const bool signedIn = UserManager::isLogin();
    const UserInfo &record = UserManager::_userInfo;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    m_avatarBox = signedIn && _isValidImageUrl(record.headimg) ? _buildNetworkAvatar(record.headimg.trimmed())
                                                               : _buildDefaultAvatar();
    row->addWidget(m_avatarBox, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QColor onSurface = AppTheme::color(isDark() ? kOnSurfaceDark : kOnSurfaceLight);
    if (signedIn) {
        m_name = new ElidedLabel(_displayName(record), AppTheme::font(18, QFont::Bold), onSurface,
                                 Qt::AlignLeft | Qt::AlignVCenter, this);
        m_name->setObjectName(QStringLiteral("headerName"));
        column->addWidget(m_name);
    } else {
        m_name = new ElidedLabel(s.loginRegister(), AppTheme::font(18, QFont::Bold), onSurface,
                                 Qt::AlignLeft | Qt::AlignVCenter, this);
        m_name->setObjectName(QStringLiteral("headerName"));
        column->addWidget(m_name);
        auto *hint = new ElidedLabel(s.loginToSyncData(), AppTheme::font(12), AppTheme::color(onSurface.rgba(), 0.6),
                                     Qt::AlignLeft | Qt::AlignVCenter, this);
        hint->setObjectName(QStringLiteral("headerHint"));
        column->addWidget(hint);
    }
    row->addLayout(column, 1);
    if (onTap) {
        auto *chevron = new Chevron(this);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        setCursor(Qt::PointingHandCursor);
    }
    applyShadow();
}

QString UserHeaderCard::_displayName(const UserInfo &record)
{
    for (const QString &candidate :
         {UserManager::decodeNickname(record.nickname).trimmed(), record.phone.trimmed(), record.email.trimmed()})
        if (!candidate.isEmpty())
            return candidate;
    return S::current().userDefaultName();
}

bool UserHeaderCard::_isValidImageUrl(const std::optional<QString> &url)
{
    if (!url)
        return false;
    const QString trimmed = url->trimmed();
    if (trimmed.isEmpty())
        return false;
    return trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"));
}

bool UserHeaderCard::isDark() const { return palette().color(QPalette::Window).lightness() < 128; }

QString UserHeaderCard::nameText() const { return m_name ? m_name->text() : QString(); }

QWidget *UserHeaderCard::_buildNetworkAvatar(const QString &url)
{
    auto *avatar = new NetworkAvatar(url, kAvatar, this);
    avatar->setObjectName(QStringLiteral("networkAvatar"));
    // The scheme has no surface-variant colour: the surface at 30%.
    avatar->setLoadingRing(true, isDark() ? 0x4D252525 : 0x4DFFFFFF, kPrimary);
    avatar->setFallback([](QPainter &p, const QRectF &r) { paintDefaultAvatar(p, r); });
    m_network = avatar;
    return avatar;
}

QWidget *UserHeaderCard::_buildDefaultAvatar() { return new DefaultAvatar(this); }

void UserHeaderCard::applyShadow()
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, isDark() ? 38 : 15));
    setGraphicsEffect(shadow);
}

void UserHeaderCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        const QColor onSurface = AppTheme::color(isDark() ? kOnSurfaceDark : kOnSurfaceLight);
        if (m_name)
            m_name->setColor(onSurface);
        if (auto *hint = findChild<ElidedLabel *>(QStringLiteral("headerHint")))
            hint->setColor(AppTheme::color(onSurface.rgba(), 0.6));
        applyShadow();
        update();
    }
}

void UserHeaderCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(dark ? QColor(255, 255, 255, 20) : AppTheme::color(AppTheme::outline, 0.2), 1));
    p.setBrush(dark ? QColor(0x25, 0x25, 0x25) : QColor(Qt::white));
    p.drawRoundedRect(r, 16, 16);
}

void UserHeaderCard::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

#include "flip_clock/countdown_day_badge.h"

#include "flip_clock/digit_font.h"

#include <QPainter>
#include <algorithm>

DayBadgeGeometry dayBadgeGeometry(int days, double digitWidth, double digitHeight, bool landscape)
{
    DayBadgeGeometry g;
    g.height = std::clamp(digitHeight * 0.26, 28.0, 56.0);
    const double factor = days >= 100 ? 1.52 : days < 10 ? 1.0 : 1.22;
    const double lower = g.height * 1.15;
    const double upper = digitWidth * 2 * 0.56;
    // Never std::clamp with crossed bounds: the lower one wins.
    g.width = std::max(lower, std::min(upper, g.height * factor));
    g.gap = std::clamp(digitHeight * 0.06, 6.0, 14.0);
    g.topLeft = landscape ? QPointF(0, -g.height - g.gap) : QPointF(-g.width - g.gap, 0);
    return g;
}

CountdownDayBadge::CountdownDayBadge(quint32 cardColor, quint32 digitColor, QWidget *parent)
    : QWidget(parent), m_card(cardColor), m_digit(digitColor)
{
    setObjectName(QStringLiteral("countdown-day-badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CountdownDayBadge::setDays(int days)
{
    if (days == m_days)
        return;
    m_days = days;
    ++m_changes;
    applyPlace();
    update();
}

void CountdownDayBadge::place(const QRect &clock, double digitWidth, double digitHeight, double scale, bool landscape)
{
    m_clock = clock;
    m_digitWidth = digitWidth;
    m_digitHeight = digitHeight;
    m_scale = scale > 0 ? scale : 1;
    m_landscape = landscape;
    applyPlace();
}

void CountdownDayBadge::applyPlace()
{
    if (m_days < 1) {
        hide();
        return;
    }
    const DayBadgeGeometry g = dayBadgeGeometry(m_days, m_digitWidth, m_digitHeight, m_landscape);
    const QRectF r(m_clock.topLeft() + g.topLeft * m_scale, QSizeF(g.width, g.height) * m_scale);
    setGeometry(r.toAlignedRect());
    show();
    raise();
}

void CountdownDayBadge::paintEvent(QPaintEvent *)
{
    if (m_days < 1)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_card));
    p.drawRoundedRect(QRectF(rect()), h * 0.22, h * 0.22);
    DigitFont::ensureRegistered();
    QFont font(QString::fromLatin1(DigitFont::family));  // its figures are all one width
    font.setPixelSize(std::max(1, int(h * 0.7)));
    const QString text = QString::number(m_days);
    const double room = width() - 2 * h * 0.12;
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > room && room > 0)
        font.setPixelSize(std::max(1, int(font.pixelSize() * room / natural)));
    p.setFont(font);
    p.setPen(QColor::fromRgba(m_digit));
    p.drawText(QRectF(rect()), Qt::AlignCenter, text);
}

#include "flip_clock/flip_clock_label.h"

#include "flip_clock/card_painting.h"
#include "flip_clock/digit_font.h"

#include <QFontMetricsF>
#include <QPainter>

FlipClockLabel::FlipClockLabel(QString text, quint32 color, double pixelSize, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_color(color), m_font(DigitFont::font(pixelSize))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("flip-clock-label"));
}

void FlipClockLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QPointF FlipClockLabel::textOrigin(const QSizeF &box) const
{
    const QFontMetricsF fm(m_font);
    const double tw = fm.horizontalAdvance(m_text), th = fm.height();
    // Alignment x -0.9; y 0.9 for "PM", else -0.9.
    const double ax = -0.9, ay = m_text == QLatin1String("PM") ? 0.9 : -0.9;
    return QPointF((box.width() - tw) * (ax + 1) / 2, (box.height() - th) * (ay + 1) / 2);
}

void FlipClockLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_font);
    p.setPen(argb(m_color));
    const QPointF at = textOrigin(QSizeF(size()));
    p.drawText(QPointF(at.x(), at.y() + QFontMetricsF(m_font).ascent()), m_text);
}

#include "desktop/plugin_flip_clock_display.h"

#include "flip_clock/flip_clock_label.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kLabelFontSize = 14;
}

QDateTime PluginFlipClockDisplay::displayTime(const QDateTime &t, int hour)
{
    const int h = std::clamp(hour, 0, 23);
    const int field = std::clamp(hour, 0, 999);
    const QTime time(h, t.time().minute(), t.time().second(), field);
    return QDateTime(t.date(), time, t.timeZone());
}

quint32 PluginFlipClockDisplay::hingeColorFor(quint32 panelColor)
{
    return withAlpha(panelColor, int(alphaOf(panelColor) * 0.9));
}

Qt::Orientation PluginFlipClockDisplay::orientationFor(const QSize &windowSize)
{
    return windowSize.width() > windowSize.height() ? Qt::Horizontal : Qt::Vertical;
}

PluginFlipClockDisplay::PluginFlipClockDisplay(PluginFlipClockDisplayConfig config, QWidget *parent)
    : QWidget(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("plugin-flip-clock-display"));
    setAttribute(Qt::WA_TranslucentBackground);

    FlipClockStyle style;  // cards fold down on the land-then-bounce curve, corners of 16
    style.fontSize = m_config.fontSize;
    style.digitWidth = m_config.digitWidth;
    style.digitHeight = m_config.digitHeight;
    style.digitColor = m_config.digitColor;
    style.panelColor = m_config.panelColor;
    style.hingeWidth = m_config.hingeWidth;
    style.hingeLength = 2 * m_config.digitWidth;
    style.hingeColor = m_config.hingeColor;
    style.scale = m_config.scale;
    const FlipClockBuilder builder(style);

    const QDateTime &first = m_config.initialTime;
    auto part = [&](int value, int faceStyle, const char *name) {
        PartDisplay d = builder.buildSingleDisplay(value, faceStyle, this);
        d.flipWidget->setFlipDuration(m_config.flipDurationMs);
        d.widget->setObjectName(QLatin1String(name));
        return d;
    };
    m_hours = part(hourOf(first), m_config.paddingZero ? 1 : 0, "plugin-clock-hours");
    m_minutes = part(first.time().minute(), 1, "plugin-clock-minutes");
    if (m_config.showSeconds)
        m_seconds = part(first.time().second(), 1, "plugin-clock-seconds");

    const double s = m_config.scale;
    m_margin = int(std::round(builder.overflowMargin() * s));
    const int n = m_config.showSeconds ? 3 : 2;
    const QRectF last = partBox(n - 1);
    setFixedSize(int(std::round(last.right() * s)) + 2 * m_margin, int(std::round(last.bottom() * s)) + 2 * m_margin);
    const PartDisplay *parts[] = {&m_hours, &m_minutes, &m_seconds};
    for (int i = 0; i < n; ++i) {
        parts[i]->widget->move(partRect(i).topLeft() - parts[i]->cardOrigin);
        parts[i]->widget->show();
    }

    m_label = new FlipClockLabel(m_config.amPmText, m_config.digitColor, kLabelFontSize * s, this);
    m_label->setGeometry(partRect(0));
    m_label->raise();
    m_label->show();
}

QRectF PluginFlipClockDisplay::partBox(int index) const
{
    const double w = 2 * m_config.digitWidth, h = m_config.digitHeight + m_config.hingeWidth;
    const bool row = m_config.orientation == Qt::Horizontal;
    const double step = (row ? w : h) + m_config.spacing;
    return row ? QRectF(index * step, 0, w, h) : QRectF(0, index * step, w, h);
}

QRect PluginFlipClockDisplay::partRect(int index) const
{
    const double s = m_config.scale;
    const QRectF box = partBox(index);
    return QRect(m_margin + int(std::round(box.left() * s)), m_margin + int(std::round(box.top() * s)),
                 int(std::round(box.width() * s)), int(std::round(box.height() * s)));
}

void PluginFlipClockDisplay::setAmPmText(const QString &text)
{
    m_config.amPmText = text;
    m_label->setText(text);
}

void PluginFlipClockDisplay::showTime(const QDateTime &displayTime)
{
    m_hours.push(hourOf(displayTime));
    m_minutes.push(displayTime.time().minute());
    if (m_seconds.widget)
        m_seconds.push(displayTime.time().second());
}

#include "flip_clock/flip_clock.h"

#include "flip_clock/digit_font.h"
#include "flip_clock/flip_clock_label.h"
#include "platform/clock.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

const char *modeName(FlipClockMode m)
{
    switch (m) {
    case FlipClockMode::time: return "FlipClockMode.time";
    case FlipClockMode::countdown: return "FlipClockMode.countdown";
    case FlipClockMode::countup: return "FlipClockMode.countup";
    }
    return "";
}

}  // namespace

FlipClock::FlipClock(FlipClockConfig config, QWidget *parent) : QWidget(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("flip-clock"));
    build();
}

Qt::Orientation FlipClock::orientationFor(const QSize &windowSize)
{
    return windowSize.width() > windowSize.height() ? Qt::Horizontal : Qt::Vertical;
}

void FlipClock::setConfig(FlipClockConfig config)
{
    if (!config.initialTime)
        config.initialTime = m_config.initialTime;
    if (config == m_config)
        return;
    m_config = std::move(config);
    clear();
    build();
}

void FlipClock::clear()
{
    for (QWidget *w : {m_hours.widget, m_minutes.widget, m_seconds.widget, m_label})
        delete w;
    m_hours = m_minutes = m_seconds = PartDisplay{};
    m_label = nullptr;
}

QRectF FlipClock::partBox(int index) const
{
    const double w = 2 * m_config.digitWidth, h = m_config.digitHeight + 2;
    const double step = (m_config.orientation == Qt::Horizontal ? w : h) + clockSeparatorSpacing;
    return m_config.orientation == Qt::Horizontal ? QRectF(index * step, 0, w, h) : QRectF(0, index * step, w, h);
}

QRect FlipClock::contentRect() const { return rect().adjusted(m_margin, m_margin, -m_margin, -m_margin); }

void FlipClock::build()
{
    qDebug().noquote() << "flip clock build mode:" << modeName(m_config.mode);
    if (!m_config.initialTime)
        m_config.initialTime = Clock::now();

    FlipClockStyle style;
    style.fontSize = m_config.fontSize;
    style.digitWidth = m_config.digitWidth;
    style.digitHeight = m_config.digitHeight;
    style.flipDirection = FlipDirection::down;
    style.flipCurve = FlipCurve::landThenBounce();
    style.digitColor = m_config.digitColor;
    style.digitShadows = m_config.digitShadows;
    style.panelColor = m_config.panelColor;
    style.panelBorderRadius = 16;
    style.hingeWidth = 2;
    style.hingeLength = m_config.hingeLength.value_or(m_config.digitWidth);
    style.hingeColor = m_config.hingeColor;
    style.digitTextScale = m_config.digitTextScale;
    style.enableTexture = m_config.enableTexture;
    style.scale = m_config.scale;
    const FlipClockBuilder builder(style);

    const FlipClockParts first =
        initialParts(m_config.mode, *m_config.initialTime, m_config.openingTime, m_config.use24Hour);
    auto part = [&](int value, bool padded) {
        if (m_config.singleDigitFlip)
            return builder.buildIndependentDigitsDisplay(value, padded, this);
        return builder.buildSingleDisplay(value, padded ? 1 : 0, this);
    };
    m_hours = part(first.hours, m_config.paddingZero);
    m_minutes = part(first.minutes, true);
    if (m_config.showSeconds)
        m_seconds = part(first.seconds, true);
    m_hours.widget->setObjectName(QStringLiteral("flip-clock-hours"));
    m_minutes.widget->setObjectName(QStringLiteral("flip-clock-minutes"));
    if (m_seconds.widget)
        m_seconds.widget->setObjectName(QStringLiteral("flip-clock-seconds"));

    // Lay the parts out in design units, then in whole pixels.
    const double s = m_config.scale;
    m_margin = int(std::round(builder.overflowMargin() * s));
    const int n = m_config.showSeconds ? 3 : 2;
    const QRectF last = partBox(n - 1);
    const QSize content(int(std::round(last.right() * s)), int(std::round(last.bottom() * s)));
    setFixedSize(content + QSize(2 * m_margin, 2 * m_margin));
    const PartDisplay *parts[] = {&m_hours, &m_minutes, &m_seconds};
    for (int i = 0; i < n; ++i) {
        const QRectF box = partBox(i);
        const QPoint at(m_margin + int(std::round(box.left() * s)), m_margin + int(std::round(box.top() * s)));
        parts[i]->widget->move(at - parts[i]->cardOrigin);
        parts[i]->widget->show();
    }

    auto *label = new FlipClockLabel(m_config.labelText, m_config.digitColor, m_config.labelFontSize * s, this);
    const QRectF hourBox = partBox(0);
    label->setGeometry(QRect(m_margin, m_margin, int(std::round(hourBox.width() * s)),
                             int(std::round(hourBox.height() * s))));
    label->raise();
    label->show();
    m_label = label;
}

void FlipClock::setLabelText(const QString &text)
{
    if (text == m_config.labelText)
        return;
    m_config.labelText = text;
    if (m_label)
        static_cast<FlipClockLabel *>(m_label)->setText(text);
}

void FlipClock::showTime(const QDateTime &event)
{
    const FlipClockParts parts = partsForEvent(m_config.mode, *m_config.initialTime, event);
    m_hours.push(parts.hours);
    m_minutes.push(parts.minutes);
    if (m_seconds.widget)
        m_seconds.push(parts.seconds);
}

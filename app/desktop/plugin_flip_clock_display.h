#pragma once
#include "flip_clock/flip_clock_builder.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

class FlipClockLabel;

// What shapes a small flip clock. Sizes are design units; `scale` turns them
// into logical pixels.
struct PluginFlipClockDisplayConfig {
    QDateTime initialTime;  // the first value (hour in its millisecond field)
    bool showSeconds = true;
    bool paddingZero = false;
    QString amPmText;  // "AM", "PM" or empty
    double digitWidth = 50;
    double digitHeight = 90;
    double fontSize = 85;
    quint32 digitColor = 0xFFCCCCCCu;
    quint32 panelColor = 0xFF222222u;  // its alpha makes the card see-through
    quint32 hingeColor = 0xE6222222u;
    double spacing = 6;
    double hingeWidth = 2;
    int flipDurationMs = 500;
    double scale = 1;
    Qt::Orientation orientation = Qt::Horizontal;  // parts in a row or a column
    bool operator==(const PluginFlipClockDisplayConfig &) const = default;
};

// The small flip clock of the desktop widget and of the compact timer:
// hours, minutes and optionally seconds as flip cards in a row (or a column
// when the window is taller than wide), with AM/PM over the hour card.
//
// It is fed display times. The hour card takes its number from the time's
// millisecond field, so a caller can show hours the time of day cannot hold
// (a countdown's 99 hours); `displayTime` builds such a value. Each card
// flips only when its own number changes.
class PluginFlipClockDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PluginFlipClockDisplay(PluginFlipClockDisplayConfig config, QWidget *parent = nullptr);

    // A display time: date, minute and second of `t`, hour field and
    // millisecond field both `hour` (the hour field clamped to 0..23).
    static QDateTime displayTime(const QDateTime &t, int hour);
    // The hour a display time carries (its millisecond field).
    static int hourOf(const QDateTime &displayTime) { return displayTime.time().msec(); }
    // The hinge colour: the panel colour at 90 % of its alpha, truncated.
    static quint32 hingeColorFor(quint32 panelColor);
    // Landscape when the window is wider than high.
    static Qt::Orientation orientationFor(const QSize &windowSize);

    const PluginFlipClockDisplayConfig &config() const { return m_config; }
    void setAmPmText(const QString &text);

    const PartDisplay &hours() const { return m_hours; }
    const PartDisplay &minutes() const { return m_minutes; }
    const PartDisplay &seconds() const { return m_seconds; }  // widget null without seconds
    FlipClockLabel *amPmLabel() const { return m_label; }
    // A part's card box (with the hinge) in this widget's pixels.
    QRect partRect(int index) const;

public Q_SLOTS:
    void showTime(const QDateTime &displayTime);

private:
    QRectF partBox(int index) const;  // design units, inside the content

    PluginFlipClockDisplayConfig m_config;
    PartDisplay m_hours, m_minutes, m_seconds;
    FlipClockLabel *m_label = nullptr;
    int m_margin = 0;
};

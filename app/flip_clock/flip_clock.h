#pragma once
#include "flip_clock/card_painting.h"
#include "flip_clock/flip_clock_builder.h"
#include "flip_clock/flip_clock_mode.h"
#include "flip_clock/flip_clock_values.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

// What shapes the clock. The clock page fills it from the settings; the
// display itself reads no settings.
struct FlipClockConfig {
    FlipClockMode mode = FlipClockMode::time;
    quint32 panelColor = 0xFF1C1C1E;  // card colour with its alpha
    quint32 digitColor = 0xFFFFFFFF;  // glyphs and label
    QList<TextShadow> digitShadows;
    bool enableTexture = false;
    double digitTextScale = 1;
    double fontSize = 170;
    double digitHeight = 180;
    double labelFontSize = 20;
    double digitWidth = 100;
    std::optional<quint32> hingeColor;
    std::optional<double> hingeLength;  // none: digitWidth
    QString labelText;  // over the hour card; empty for none
    // Time mode: the display time the cards show first. Countdown: the
    // target; count-up: the start. None: the time the clock is built.
    std::optional<QDateTime> initialTime;
    // The moment the first digits stand for (see initialParts); none:
    // initialTime itself.
    std::optional<QDateTime> openingTime;
    bool use24Hour = true;  // time mode: how the first hour is shown
    bool paddingZero = false;  // hours below 10 with a leading zero
    bool showSeconds = true;
    bool singleDigitFlip = false;  // independent digits on a fixed card
    double scale = 1;  // logical pixels per design unit
    Qt::Orientation orientation = Qt::Horizontal;  // parts side by side or stacked
    bool operator==(const FlipClockConfig &) const = default;
};

// The clock face: hours, minutes and optionally seconds as flip cards side
// by side (landscape) or stacked (portrait), with a small label in a corner
// of the hour card. Each value of the time stream is split into the parts'
// numbers; a card flips only when its own number changes.
class FlipClock : public QWidget {
    Q_OBJECT
public:
    explicit FlipClock(FlipClockConfig config, QWidget *parent = nullptr);

    // Landscape when the window is wider than high.
    static Qt::Orientation orientationFor(const QSize &windowSize);

    const FlipClockConfig &config() const { return m_config; }
    QDateTime initialTime() const { return *m_config.initialTime; }

    // A new appearance rebuilds the cards from their initial values; the same
    // appearance keeps them as they are.
    void setConfig(FlipClockConfig config);
    // Only the label's text changes (AM to PM); the cards stay as they are.
    void setLabelText(const QString &text);

    const PartDisplay &hours() const { return m_hours; }
    const PartDisplay &minutes() const { return m_minutes; }
    const PartDisplay &seconds() const { return m_seconds; }  // widget null without seconds
    QWidget *label() const { return m_label; }
    QRect contentRect() const;  // the cards' box (without the room around it)
    // Where each part's card box lies in design units inside the content.
    QRectF partBox(int index) const;

public Q_SLOTS:
    // One value of the time stream.
    void showTime(const QDateTime &event);

private:
    void build();
    void clear();

    FlipClockConfig m_config;
    PartDisplay m_hours, m_minutes, m_seconds;
    QWidget *m_label = nullptr;
    int m_margin = 0;
};

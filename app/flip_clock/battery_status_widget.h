#pragma once
// The battery badge of the clock page: a small gauge and the charge in
// percent. It reads the battery through the platform layer at creation, on
// every change of the charging state and every 30 seconds. A machine without
// a battery (or one that never answered) shows nothing at all.
#include "platform/platform.h"

#include <QWidget>
#include <memory>
#include <optional>

class PeriodicTimer;
class QVariantAnimation;

namespace BatteryGauge {
inline constexpr quint32 chargingColor = 0xFF4CAF50u;
inline constexpr quint32 lowColor = 0xFFF44336u;
inline constexpr quint32 errorColor = 0xFFB71C1Cu;
// A level outside 0..100 is an error: a full dark-red bar, also while charging.
bool isError(int level);
// The fill bar's colour: green while charging, red up to 20 %, else outline.
quint32 fillColor(int level, bool charging, quint32 outline);
// The bar's share of the inner width, 0..1 (1 for an error).
double fillFraction(int level);
}  // namespace BatteryGauge

class BatteryStatusWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int levelPollMs = 30000;
    static constexpr int fillAnimationMs = 1000;
    static constexpr int boltFadeMs = 200;
    static constexpr int gaugeWidth = 20;
    static constexpr int gaugeHeight = 10;

    explicit BatteryStatusWidget(QWidget *parent = nullptr);
    ~BatteryStatusWidget() override;

    // Drawn enlarged or reduced by the page's scale.
    void setScale(double scale);

    // What the badge shows: nothing until a battery has answered.
    bool hasBattery() const { return m_present; }
    int batteryLevel() const { return m_level; }
    std::optional<platform::BatteryState> batteryState() const { return m_state; }
    bool charging() const { return m_state == platform::BatteryState::charging; }
    QString text() const;
    quint32 fillColor() const;
    double displayedFraction() const { return m_fraction; }
    double boltOpacity() const { return m_boltOpacity; }

    QSize sizeHint() const override;
    // Moves the fill and the bolt to where their animations end (grabs, tests).
    void finishAnimations();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _getBatteryLevel();
    void _listenBatteryState();
    void _startBatteryLevelTimer();
    void apply(const platform::BatteryStatus &status);
    void animateFill(double target);
    void animateBolt(bool on);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_present = false;
    int m_level = 0;
    std::optional<platform::BatteryState> m_state;
    PeriodicTimer *m_levelTimer = nullptr;
    PeriodicTimer *m_statePoll = nullptr;  // when the platform cannot tell state changes
    QVariantAnimation *m_fillAnimation = nullptr;
    QVariantAnimation *m_boltAnimation = nullptr;
    double m_fraction = 0;
    double m_boltOpacity = 0;
    double m_scale = 1;
};

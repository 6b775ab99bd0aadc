#pragma once
// The content of the compact timer window ("Mini widget"): flip cards of the
// remaining or elapsed time filling the small window, a thin progress bar
// under the digits of a countdown, and an overlay bar with the status and the
// action buttons that a tap shows and that hides itself 4 seconds later.
//
// The page owns every value and every action; it hands the view new values
// once a second (setValues) and never makes the view anew while compact
// lasts, so the cards flip only where a pair changed. The view paints no
// background: around the cards and the overlay the window is see-through.
#include "design/app_icons.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "desktop/plugin_flip_clock_display.h"
class QVariantAnimation;
class QGraphicsOpacityEffect;
class ElidedLabel;

// The date-time the flip display reads for a duration: UTC 1 January 2000,
// hour 0, the duration's minutes and seconds, and its whole hours (at most 99)
// in the millisecond field, from which the hour cards take their number. A
// negative duration shows zero.
QDateTime desktopCompactTimerDisplayTime(std::chrono::milliseconds duration);

// Everything the page hands the view on each rebuild.
struct DesktopCompactTimerValues {
    std::chrono::milliseconds duration{0};
    double progress = 0;     // drawn clamped to 0..1
    QString statusLabel;     // the overlay's status and the view's accessible name
    quint32 accentColor = 0xFF3C8CFF;
    quint32 digitColor = 0xFFCCCCCCu;
    quint32 backgroundColor = 0xFF222222u;  // alpha already the appearance's opacity
    bool paused = false;
    bool completed = false;  // finished state or loop wait
    bool showSeconds = true;
    bool showProgress = false;
    bool audioAvailable = false;
    bool audioMuted = false;
    bool tickEnabled = false;
    bool tickMuted = false;
    bool topmost = true;
    std::optional<int> loopSecondsLeft;
    double digitScale = 1;
    bool operator==(const DesktopCompactTimerValues &) const = default;
};

struct DesktopCompactTimerActions {
    std::function<void()> onTogglePause, onStop, onExpand, onToggleAudio, onToggleTick, onToggleTopmost;
};

// The digits: the desktop widget's small flip clock, centred and scaled to
// the available width.
class DesktopCompactFlipClock : public QWidget {
    Q_OBJECT
public:
    explicit DesktopCompactFlipClock(QWidget *parent = nullptr);

    // A changed duration turns the cards whose pair changed, after the
    // current frame; the same duration flips nothing. A change of seconds,
    // colours or scale makes the display anew.
    void setValues(std::chrono::milliseconds duration, bool showSeconds, quint32 digitColor, quint32 backgroundColor,
                   double digitScale);
    // scale = width x (0.8 with seconds, else 0.6) / (312 with seconds, else 206) x digitScale
    static double scaleFor(double width, bool showSeconds, double digitScale);

    PluginFlipClockDisplay *display() const { return m_display; }
    const QDateTime &displayTime() const { return m_displayTime; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildDisplay();
    void placeDisplay();
    void pushChanged(const QDateTime &t);

    QPointer<PluginFlipClockDisplay> m_display;
    QDateTime m_displayTime;
    QDateTime m_shownTime;  // what the cards show (or turn to)
    bool m_showSeconds = true;
    quint32 m_digitColor = 0xFFCCCCCCu;
    quint32 m_backgroundColor = 0xFF222222u;
    double m_digitScale = 1;
    double m_builtScale = 0;
};

// One action button of the overlay, as the rules give it.
struct DesktopCompactAction {
    QString key;  // object name: "compact-action-pause", ...
    QString tooltip;
    AppIcons::Icon icon = AppIcons::none;
    quint32 color = 0xFFDDE3EC;
    bool operator==(const DesktopCompactAction &) const = default;
};

class DesktopCompactTimer : public QWidget {
    Q_OBJECT
public:
    DesktopCompactTimer(DesktopCompactTimerValues values, DesktopCompactTimerActions actions,
                        QWidget *parent = nullptr);
    ~DesktopCompactTimer() override;

    void setValues(const DesktopCompactTimerValues &values);
    const DesktopCompactTimerValues &values() const { return m_values; }

    // The overlay's label: the status, then " · " + seconds + "s" during the loop wait.
    static QString _overlayStatusLabel(const DesktopCompactTimerValues &values);
    // The buttons shown for these values, in order.
    static QList<DesktopCompactAction> actionsFor(const DesktopCompactTimerValues &values);

    bool controlsVisible() const { return m_controlsVisible; }
    void _showControls();
    void _hideControls();
    void _toggleControls();

    DesktopCompactFlipClock *flipClock() const { return m_clock; }
    QWidget *overlay() const { return m_overlay; }
    // The progress bar's rectangle (empty when it is not drawn).
    QRectF progressRect() const;

    static constexpr int kHideAfterMs = 4000;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect clockArea() const;
    QRect overlayArea() const;
    void layoutChildren();
    void refreshOverlay();
    void animateOverlay(bool show);
    void placeOverlay(double t);
    void _runControl(const std::function<void()> &action);

    DesktopCompactTimerValues m_values;
    DesktopCompactTimerActions m_actions;
    DesktopCompactFlipClock *m_clock = nullptr;
    QWidget *m_overlay = nullptr;
    QWidget *m_dot = nullptr;
    ElidedLabel *m_label = nullptr;
    QWidget *m_buttonRow = nullptr;
    QList<DesktopCompactAction> m_shownActions;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_slide = nullptr;
    double m_overlayT = 0;  // 0 hidden .. 1 shown
    bool m_controlsVisible = false;
    quint64 m_hideGeneration = 0;
    bool m_hideTimerPending = false;
    QPoint m_pressGlobal;
    bool m_pressed = false;
};

#pragma once
// The timer-type picker's working copy and the rules that change it, kept
// free of widgets so every rule is tested without a window.
//
// The picker always opens on the focus type. Everything the user changes goes
// into the working copy (CountdownPickerWidget); nothing is stored while the
// picker is open. The dialog's submit step reads the copy through the getters
// of _CountdownPickerWidgetState, persists what belongs to the settings store
// and hands the rest to the clock page. A chosen target time leaves as a plain
// countdown whose length runs from the display time to the target.
//
// The countdown wheels are rebuilt whenever the length is replaced from
// outside them (a chip, a type switch): _timePickerGeneration names the wheels
// now shown, and a report from replaced wheels is dropped.
#include "settings/settings_manager.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The picker's timer types and where a desktop timer runs, in this order.
enum class CountdownType { countdown, focus, countup, target };
enum class DesktopCountdownRunMode { currentWindow, compact, fullscreen };

// "countdown", "focus", "countup", "target"; "currentWindow", "compact", "fullscreen".
QString countdownTypeName(CountdownType type);
QString desktopRunModeName(DesktopCountdownRunMode mode);

// Every type offers the mini widget.
bool _supportsDesktopCompact(CountdownType type);

// The working copy, made once when the dialog opens and kept for its life.
struct CountdownPickerWidget {
    CountdownType type = CountdownType::focus;
    int hours = 0;
    int minutes = 25;
    int seconds = 0;
    bool showSeconds = true;
    FocusSettingsValues focus;  // the focus section's copy
    double loopInterval = 0;    // minutes; 0: no loop
    bool desktopFullscreen = false;
    bool desktopCompact = false;
    CountdownType callbackType = CountdownType::focus;
    std::function<void(CountdownType)> onTypeChanged;

    // The copy of the stored values, opened on focus with the stored focus
    // length in the wheels' fields. A negative stored loop interval is no loop.
    static CountdownPickerWidget fromSettings(std::function<void(CountdownType)> onTypeChanged = {});
    void _syncFocusDurationToCountdownFields();
};

// One entry of the loop-interval menu.
struct LoopIntervalItem {
    double value = 0;  // minutes
    QString label;
    bool checked = false;
};

// What one redraw derives for the target wheels from the display time D.
struct TargetBounds {
    QDateTime display;       // D
    QDateTime lower;         // 1 January 00:00 of D's year
    QDateTime upper;         // 31 December 23:59:59 of D's year + 5
    QDateTime minimumValid;  // the start of D's next minute
};

class _CountdownPickerWidgetState {
public:
    static constexpr int kDefaultCountdownSeconds = 1500;
    static const QList<int> kDurationPresets;     // seconds
    static const QList<double> kLoopIntervals;    // minutes

    // needsBuild: asked for one redraw after a change (the view's).
    explicit _CountdownPickerWidgetState(CountdownPickerWidget &widget, std::function<void()> needsBuild = {});

    CountdownPickerWidget &widget() const { return m_widget; }

    // --- what the submit step reads ------------------------------------------
    CountdownType selectedCountdownType() const;
    bool isManualCountdown() const;
    int countdownDurationSeconds() const;
    bool hasInvalidTargetTime() const;
    int hours() const { return m_widget.hours; }
    int minutes() const { return m_widget.minutes; }
    int seconds() const { return m_widget.seconds; }
    double countdownLoopInterval() const { return m_widget.loopInterval; }
    bool desktopFullscreen() const { return m_widget.desktopFullscreen; }
    bool desktopCompact() const { return m_widget.desktopCompact; }
    DesktopCountdownRunMode _desktopRunMode() const;

    // --- operations --------------------------------------------------------------
    void _selectCountdownType(CountdownType type);
    void _selectCountdownDuration(int seconds);  // a chip
    void _setCountdownDuration(int seconds);     // split into the copy
    void _syncTargetSelection(const QDateTime &target, const QDateTime &display, const QDateTime &minimumValid);
    QDateTime _minimumValidTargetTime() const;   // from the display time now
    void _selectDesktopRunMode(DesktopCountdownRunMode mode);
    void _initCountdownDropdownMenuItems();
    static QString _countdownDurationLabel(int seconds);

    // A report of the countdown wheels built for generation; returns whether
    // it was taken (a report from replaced wheels, or off the countdown type,
    // is dropped with a debug line).
    bool _onTimePickerChanged(int generation, int hours, int minutes, int seconds);
    // The chips in order: the last manual length first (the last-used chip),
    // then every preset that differs from it.
    QList<int> presetChips() const;
    std::optional<int> lastUsedChip() const;
    // The loop switch (on: one minute) and a menu choice (none: ignored).
    void setLoopEnabled(bool on);
    void selectLoopInterval(std::optional<double> minutes);
    void setShowSeconds(bool on);

    // The start of every redraw: the loop menu, the target bounds from the
    // display time now and, on the target type, the length from the target.
    TargetBounds prepareBuild();
    static TargetBounds targetBounds(const QDateTime &display);
    // A change of the target wheels, with the bounds of the redraw that built them.
    void _onTargetWheelsChanged(const QDateTime &chosen, const TargetBounds &bounds);  // seconds cut

    // --- state -------------------------------------------------------------
    std::optional<QDateTime> _targetTime;
    std::optional<int> _manualCountdownSeconds;
    int _timePickerGeneration = 0;
    QList<LoopIntervalItem> _loopIntervalItems;
    QString _loopIntervalLabel;

private:
    void setState();

    CountdownPickerWidget &m_widget;
    std::function<void()> m_needsBuild;
};

// How the countdown's options row arranges its three controls, from measured
// widths (the selector's is 0 while the loop is off).
enum class OptionsRowArrangement {
    oneLine,        // loop switch, selector, free space, seconds switch
    selectorBelow,  // loop and seconds switches on one line, the selector below
    stacked,        // loop switch, selector below it, seconds switch on its own line
};
OptionsRowArrangement optionsRowArrangement(double available, double loopWidth, double secondsWidth,
                                            double selectorWidth);
// The indent of a selector on a line of its own: 44, or 0 when it would not fit.
double selectorIndent(double available, double selectorWidth);

// The dialog's size for a type in a window of W x H logical pixels.
double _dialogWidth(CountdownType type, double windowWidth);
double _dialogHeight(CountdownType type, double windowHeight);

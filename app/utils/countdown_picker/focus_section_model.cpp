#include "utils/countdown_picker/focus_section_model.h"

#include "focus/focus_texts.h"
#include "process/logger.h"
#include "utils/future_steps.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <cmath>

namespace FocusSection {

namespace {
int total(const TimeInfo &v)
{
    const qint64 t = v.hours * 3600 + v.minutes * 60 + v.seconds;
    return int(std::clamp<qint64>(t, 0, 359999));
}
}  // namespace

FocusTimerMode timerMode(const CountdownPickerWidget &w) { return w.focus.timerMode.value_or(FocusTimerMode::timed); }

int breakSeconds(const CountdownPickerWidget &w) { return w.focus.breakDurationSeconds.value_or(300); }

void selectTimerMode(CountdownPickerWidget &w, FocusTimerMode mode) { w.focus.timerMode = mode; }

void selectPreset(CountdownPickerWidget &w, int seconds)
{
    w.focus.focusDurationSeconds = seconds;
    w.focus.lastPresetSeconds = seconds;
    w._syncFocusDurationToCountdownFields();
}

bool presetSelected(const CountdownPickerWidget &w, int seconds)
{
    return w.focus.focusDurationSeconds == seconds && w.focus.lastPresetSeconds == seconds;
}

void applyCustomDuration(CountdownPickerWidget &w, const TimeInfo &value)
{
    w.focus.focusDurationSeconds = std::max(60, total(value));
    w.focus.lastPresetSeconds = 0;
    w._syncFocusDurationToCountdownFields();
}

void applyBreakDuration(CountdownPickerWidget &w, const TimeInfo &value)
{
    const int t = total(value);
    w.focus.breakDurationSeconds = t < 1 ? 300 : t;
}

void setAutoBreak(CountdownPickerWidget &w, bool on)
{
    w.focus.autoBreakEnabled = on;
    if (!on)
        w.focus.loopEnabled = false;
}

void setLoop(CountdownPickerWidget &w, bool on)
{
    w.focus.loopEnabled = on;
    if (on)
        w.focus.autoBreakEnabled = true;
}

void setWhiteNoiseEnabled(CountdownPickerWidget &w, bool on)
{
    w.focus.whiteNoiseEnabled = on;
    if (on && w.focus.whiteNoiseKey < 1)
        w.focus.whiteNoiseKey = 1;
}

QString whiteNoiseName(int key) { return focusWhiteNoiseName(key >= 1 && key <= 12 ? key : 1); }

QString whiteNoiseChipText(int key, double volume)
{
    const double v = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    return whiteNoiseName(key > 0 ? key : 1) + QLatin1Char(' ') + QString::number(std::lround(v * 100)) +
           QLatin1Char('%');
}

SelectorGeometry timerModeSelector(double largestLabelWidth, double available)
{
    const double s = std::min(std::max(largestLabelWidth + 48, 88.0), std::max(std::min((available - 4) / 2, 172.0), 44.0));
    return {s, s * 2 + 4};
}

}  // namespace FocusSection

void _applyFocusPickerSettings(_CountdownPickerWidgetState &state)
{
    qDebug().noquote() << "[Focus] applyFocusPickerSettings before " + SettingsManager::focusDebugSummary();
    CountdownPickerWidget &w = state.widget();
    w._syncFocusDurationToCountdownFields();
    SettingsManager::applyFocusSettings(w.focus);
    qDebug().noquote() << "[Focus] applyFocusPickerSettings after " + SettingsManager::focusDebugSummary();
    _persistFocusSettings(state);
}

void _persistFocusSettings(_CountdownPickerWidgetState &state)
{
    CountdownPickerWidget &w = state.widget();
    w._syncFocusDurationToCountdownFields();
    FutureSteps::whenFinished(SettingsManager::setFocusSettings(w.focus), QCoreApplication::instance(),
                              [](std::optional<QString> error) {
                                  if (!error)
                                      return;
                                  qDebug().noquote() << "Failed to save focus settings: " + *error;
                                  logInfo(QStringLiteral("Failed to save focus settings: ") + *error);
                              });
}

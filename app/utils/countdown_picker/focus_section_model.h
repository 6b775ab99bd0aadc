#pragma once
// The rules of the timer-type picker's focus section on the working copy
// (CountdownPickerWidget::focus), without widgets: presets and custom lengths,
// the break length, automatic breaks and loop, the white-noise switch, the
// chip's text, the timer-mode selector's geometry, and the apply step of OK.
//
// Nothing here writes the settings store except _applyFocusPickerSettings,
// which OK runs for the focus type: it puts the copy into the store's memory
// at once and queues its write without waiting for it.
#include "utils/countdown_picker/countdown_picker_model.h"
#include "utils/time_picker.h"

#include <QString>

namespace FocusSection {

inline constexpr int kFocusPreset = 1500;
inline constexpr int kDeepFocusPreset = 3000;

// The working copy's values, with its defaults where the copy holds none.
FocusTimerMode timerMode(const CountdownPickerWidget &w);
int breakSeconds(const CountdownPickerWidget &w);

void selectTimerMode(CountdownPickerWidget &w, FocusTimerMode mode);
// A card: length and last preset become its length; the wheels' fields follow.
void selectPreset(CountdownPickerWidget &w, int seconds);
// Selected only when both the length and the last preset are its length.
bool presetSelected(const CountdownPickerWidget &w, int seconds);
// Confirm of the custom length dialog: below one minute becomes one minute;
// no preset is selected after it.
void applyCustomDuration(CountdownPickerWidget &w, const TimeInfo &value);
// Confirm of the break length dialog: 0:00:00 becomes 300 s.
void applyBreakDuration(CountdownPickerWidget &w, const TimeInfo &value);
// Automatic breaks off turn the loop off; the loop on turns automatic breaks on.
void setAutoBreak(CountdownPickerWidget &w, bool on);
void setLoop(CountdownPickerWidget &w, bool on);
// On raises the key to at least 1 (ocean).
void setWhiteNoiseEnabled(CountdownPickerWidget &w, bool on);

// The chip: the name of the key (ocean for 0 and for a key that names no
// sound), a space, the volume in whole percent (halves away from zero) and "%".
QString whiteNoiseChipText(int key, double volume);
// The name of a key as the section shows it: ocean for a key that names no sound.
QString whiteNoiseName(int key);

// The timer-mode selector: each segment S = min(max(L + 48, 88), max(min((W - 4) / 2, 172), 44))
// wide for the larger label width L in a section W wide; the selector 2S + 4.
struct SelectorGeometry {
    double segment = 0;
    double total = 0;
};
SelectorGeometry timerModeSelector(double largestLabelWidth, double available);

}  // namespace FocusSection

// OK for the focus type: the copy into the store's memory now, its write queued.
void _applyFocusPickerSettings(_CountdownPickerWidgetState &state);
// Starts the write of the focus settings; a failure is only logged.
void _persistFocusSettings(_CountdownPickerWidgetState &state);

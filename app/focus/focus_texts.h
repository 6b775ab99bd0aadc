#pragma once
// The short texts of a focus session that the clock page, its overlays and
// the timer-type picker share: a length as hours and minutes, the pomodoro
// lines, the completion message and the names of the white noises.
//
// A pomodoro is 25 minutes throughout the focus feature; rounds under five
// minutes are not recorded.
#include <QString>
#include <optional>

// A length as short text: "1 h 2 min", "1 h", "2 min", or "59 s" below one
// minute (the seconds are dropped as soon as there is a whole minute). A
// negative length reads as 0 s.
QString focusDurationText(qint64 seconds);

// The picker's pomodoro line: "Completed n ..." count, " · ", the hint; the
// hint alone below one pomodoro.
QString focusPomodoroText(qint64 seconds);

// The message of the completion dialog. A timed session (freeSeconds none):
// "Take a break", or the pomodoro count from 1500 s of focus duration on. A
// free session of s seconds: its length, " · ", then "not recorded" under
// 300 s, "added" under 1500 s, else the pomodoro count.
QString focusCompletedMessage(int focusDurationSeconds, std::optional<qint64> freeSeconds);

// The name of a white-noise type 1..12; any other type reads "White Noise".
QString focusWhiteNoiseName(int type);

#pragma once
// The rules of a running focus session that need no page: what follows a
// phase's zero, the length of the current phase and how much of it has
// passed. The clock page's focus flow and its status pill read them.
#include "settings/settings_types.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

// What a phase's zero leads to: a focus phase with automatic breaks goes to
// the break; a break with the loop on starts the next round; everything else
// ends the session.
FocusCompletionAction focusCompletionAction(const QString &phase, bool autoBreak, bool loop);

// The length of the current phase: the stored countdown duration when it is
// above 0 ms, else the break or focus duration by phase.
std::chrono::milliseconds currentFocusPhaseDuration(std::optional<std::chrono::milliseconds> storedDuration,
                                                    const QString &phase, int focusSeconds, int breakSeconds);

// Progress 0..1 of a phase of that length ending at target, at time t: 0
// without a target or a length above 0; else 1 - (target - t) / length in
// whole milliseconds, clamped.
double focusPhaseProgress(const std::optional<QDateTime> &target, std::chrono::milliseconds length,
                          const QDateTime &t);

// The break that runs: 0 or less runs as 300 s.
int effectiveFocusBreakSeconds(int breakSeconds);

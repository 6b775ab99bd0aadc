#include "focus/focus_session_rules.h"

#include <algorithm>

FocusCompletionAction focusCompletionAction(const QString &phase, bool autoBreak, bool loop)
{
    if (phase == QLatin1String("focus") && autoBreak)
        return FocusCompletionAction::startBreak;
    if (phase == QLatin1String("break") && loop)
        return FocusCompletionAction::startNextFocusRound;
    return FocusCompletionAction::endSession;
}

std::chrono::milliseconds currentFocusPhaseDuration(std::optional<std::chrono::milliseconds> storedDuration,
                                                    const QString &phase, int focusSeconds, int breakSeconds)
{
    using namespace std::chrono;
    if (storedDuration && storedDuration->count() > 0)
        return *storedDuration;
    if (phase == QLatin1String("break"))
        return seconds(effectiveFocusBreakSeconds(breakSeconds));
    return seconds(std::max(0, focusSeconds));
}

double focusPhaseProgress(const std::optional<QDateTime> &target, std::chrono::milliseconds length,
                          const QDateTime &t)
{
    if (!target || !target->isValid() || !t.isValid())
        return 0;
    const qint64 ms = length.count();
    if (ms <= 0)
        return 0;
    const qint64 left = t.msecsTo(*target);
    return std::clamp(1.0 - double(left) / double(ms), 0.0, 1.0);
}

int effectiveFocusBreakSeconds(int breakSeconds) { return breakSeconds > 0 ? breakSeconds : 300; }

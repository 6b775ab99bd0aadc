#include "focus/focus_texts.h"

#include "focus/focus_session_record.h"
#include "generated/intl/s.h"

#include <algorithm>
#include <limits>

namespace {
int clampInt(qint64 v) { return int(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max())); }
const QString kJoin = QStringLiteral(" · ");
}  // namespace

QString focusDurationText(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    const qint64 h = s / 3600;
    const qint64 m = (s % 3600) / 60;
    const S &texts = S::current();
    if (h > 0 && m > 0)
        return texts.focusDurationHoursMinutes(clampInt(h), clampInt(m));
    if (h > 0)
        return texts.focusDurationHours(clampInt(h));
    if (m > 0)
        return texts.focusDurationMinutes(clampInt(m));
    return texts.focusDurationSeconds(clampInt(s % 60));
}

QString focusPomodoroText(qint64 seconds)
{
    const qint64 n = std::max<qint64>(0, seconds) / kFocusPomodoroSeconds;
    const S &texts = S::current();
    if (n > 0)
        return texts.focusPomodoroCount(clampInt(n)) + kJoin + texts.focusCustomDurationHint();
    return texts.focusCustomDurationHint();
}

QString focusCompletedMessage(int focusDurationSeconds, std::optional<qint64> freeSeconds)
{
    const S &texts = S::current();
    if (!freeSeconds) {
        if (focusDurationSeconds >= kFocusPomodoroSeconds)
            return texts.focusCompletedPomodoro(focusDurationSeconds / kFocusPomodoroSeconds);
        return texts.focusCompletedSubtitle();
    }
    const qint64 s = std::max<qint64>(0, *freeSeconds);
    QString tail;
    if (s < kFocusMinCountedSeconds)
        tail = texts.focusFreeTooShort();
    else if (s < kFocusPomodoroSeconds)
        tail = texts.focusFreeRecorded();
    else
        tail = texts.focusCompletedPomodoro(clampInt(s / kFocusPomodoroSeconds));
    return focusDurationText(s) + kJoin + tail;
}

QString focusWhiteNoiseName(int type)
{
    const S &t = S::current();
    switch (type) {
    case 1: return t.whiteNoiseOcean();
    case 2: return t.whiteNoiseRain();
    case 3: return t.whiteNoiseCampfire();
    case 4: return t.whiteNoiseStream();
    case 5: return t.whiteNoiseForest();
    case 6: return t.whiteNoiseCafe();
    case 7: return t.whiteNoiseWhiteNoise();
    case 8: return t.whiteNoiseBirds();
    case 9: return t.whiteNoiseThunder();
    case 10: return t.whiteNoiseNight();
    case 11: return t.whiteNoiseNature();
    case 12: return t.whiteNoiseRaindrops();
    default: return t.whiteNoise();
    }
}

#include "flip_clock/flip_clock_values.h"

int displayHour(int hour24, bool use24Hour)
{
    if (use24Hour)
        return hour24;
    return hour24 > 12 ? hour24 - 12 : hour24;
}

FlipClockParts partsForEvent(FlipClockMode mode, const QDateTime &initialTime, const QDateTime &event)
{
    FlipClockParts parts;
    if (mode == FlipClockMode::time) {
        parts.hours = event.time().msec();
        parts.minutes = event.time().minute();
        parts.seconds = event.time().second();
        return parts;
    }
    const qint64 spanMicros = (mode == FlipClockMode::countdown ? event.msecsTo(initialTime)
                                                                 : initialTime.msecsTo(event)) *
                              1000;
    const qint64 h = spanMicros / 3'600'000'000LL;
    const qint64 m = spanMicros / 60'000'000LL;
    const qint64 s = spanMicros / 1'000'000LL;
    parts.seconds = int(s - 60 * m);
    parts.minutes = int(m - 60 * h);
    parts.hours = h >= 100 ? 99 : int(h);
    return parts;
}

QDateTime timeModeEvent(const QDateTime &displayTime, bool use24Hour)
{
    const QTime t = displayTime.time();
    QDateTime e = displayTime;
    e.setTime(QTime(t.hour(), t.minute(), t.second(), displayHour(t.hour(), use24Hour)));
    return e;
}

FlipClockParts initialParts(FlipClockMode mode, const QDateTime &initialTime,
                            const std::optional<QDateTime> &openingEvent, bool use24Hour)
{
    if (mode == FlipClockMode::time)
        return partsForEvent(mode, initialTime, timeModeEvent(openingEvent.value_or(initialTime), use24Hour));
    return partsForEvent(mode, initialTime, openingEvent.value_or(initialTime));
}

#pragma once
#include "flip_clock/flip_clock_mode.h"

#include <QDateTime>
#include <optional>

// The numbers the clock's three parts show for one value of the time stream.
struct FlipClockParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const FlipClockParts &) const = default;
};

// The hour the clock shows: the 24-hour hour, or in the 12-hour display the
// hour minus 12 past noon (0 stays 0 at midnight, 12 stays 12).
int displayHour(int hour24, bool use24Hour);

// One stream value as the cards see it. In time mode the hour comes from the
// value's millisecond field, where the time stream carries the display hour.
// In countdown mode the span is initialTime - event, in count-up event -
// initialTime; whole hours, minutes and seconds are taken toward zero, and the
// hour cards stop at 99.
FlipClockParts partsForEvent(FlipClockMode mode, const QDateTime &initialTime, const QDateTime &event);

// The digits a display starts with: the moment `openingEvent` (a plain time:
// the display time in time mode, the time the stream's first value stands for
// otherwise; none: initialTime itself) mapped exactly as the stream's values
// are. In time mode the hour goes
// through displayHour, so a 12-hour clock opens on its 12-hour hour; a
// count-up opens on its span, not on the clock time of its start.
FlipClockParts initialParts(FlipClockMode mode, const QDateTime &initialTime,
                            const std::optional<QDateTime> &openingEvent, bool use24Hour);

// A time-mode stream value: the time with the display hour in its
// millisecond field.
QDateTime timeModeEvent(const QDateTime &displayTime, bool use24Hour);

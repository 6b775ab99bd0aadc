#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// Date-times in the settings files: ISO-8601 local wall-clock time without a
// zone designator, "2026-12-16T19:05:00.000": three digits of fraction, six
// when there are microseconds.

// The text of a local date-time (millisecond precision).
QString toIsoText(const QDateTime &time);
// The text of a moment given in microseconds since the epoch (local wall time).
QString toIsoTextMicros(qint64 microsSinceEpoch);

// Parses "yyyy-MM-ddTHH:mm[:ss[.fraction]]" (also with a space for T, and an
// optional "Z" or "+hh:mm" designator, converted to local time). Nothing when
// the text is not such a date-time. A text without a designator is a wall
// time of the local zone as it is now, read by instantOfLocalWallSeconds: a
// time the zone skips (written before a change of zone, or by hand) is not
// lost, and a time of the repeated hour is its first pass.
std::optional<QDateTime> parseIsoText(const QString &text);
// The same, with the fraction kept to the microsecond.
std::optional<qint64> parseIsoTextMicros(const QString &text);

// The instant (seconds since the epoch) of a local wall time given as
// seconds since the epoch as if it were UTC, as calendars read it: a wall
// time in a summer-time gap moves forward by the gap's length (it is read
// with the offset before the gap), and a repeated wall time is its first pass.
qint64 instantOfLocalWallSeconds(qint64 wallSeconds);

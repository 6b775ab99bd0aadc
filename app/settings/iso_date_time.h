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
// the text is not such a date-time.
std::optional<QDateTime> parseIsoText(const QString &text);
// The same, with the fraction kept to the microsecond.
std::optional<qint64> parseIsoTextMicros(const QString &text);

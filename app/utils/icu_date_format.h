#pragma once
// Dates and times written with an ICU (CLDR) pattern in a locale. The fields
// are formatted as written, in GMT, so no time zone moves them: 02:30 on a
// day the local clock skips still reads 02:30. Formatters are kept per
// pattern and locale, since building one is costly and lines are asked for
// every second.
#include <QDate>
#include <QString>
#include <QTime>

namespace IcuDateFormat {

// Empty when ICU cannot use the pattern or the locale.
QString format(const QDate &date, const QTime &time, const QString &pattern, const QString &locale);

// The locale's own pattern for a skeleton ("MMMEd": abbreviated weekday and
// month with the day, no year); empty when ICU has none.
QString bestPattern(const QString &skeleton, const QString &locale);

}  // namespace IcuDateFormat

#pragma once
// Dates written with a CLDR pattern from Qt's own locale data, for the few
// fields the clock's date line uses: full (EEEE) and short (E, EEE) weekday
// names, the full month name (MMMM), the numeric month (M) and day (d), the
// year (yyyy) and quoted or plain literal text, digits in the locale's own.
// The line is written each second and at start; this keeps ICU, its data and
// its formatters out of memory for it. Anything else in the pattern gives
// nothing, and the caller asks ICU (IcuDateFormat).
#include <QDate>
#include <QString>
#include <optional>

namespace PlainDateFormat {

std::optional<QString> format(const QDate &date, const QString &pattern, const QString &locale);

}  // namespace PlainDateFormat

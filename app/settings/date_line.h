#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The date line and the slogan under the clock, from explicit inputs; the
// settings store feeds them its language, solar-lunar index, slogan and "now".
namespace DateLine {

// Language indices of the language list: 0 Simplified Chinese, 1 English,
// 2 Traditional Chinese, 3 German, 4 Spanish, 5 Portuguese, 6 French,
// 7 Arabic, 8 Dutch, 9 Japanese.
using ToTraditional = std::function<QString(const QString &)>;

// The date line of `date`: the language's written date with its Western
// festival, or for Chinese the lunar line with festivals and solar terms
// (solarLunarIndex != 0 gives the cyclic-year form in Simplified Chinese).
// `toTraditional` converts the festival names for Traditional Chinese.
QString format(const QDate &date, int languageIndex, int solarLunarIndex, const ToTraditional &toTraditional);

// Non-Chinese languages: `date` written with the language's pattern and
// locale, without the festival.
QString formatWesternDate(const QDate &date, int languageIndex);

// The slogan with each DaysUntil(MM-DD) / DaysUntil(YYYY-MM-DD) replaced by
// the number of days between `today` and that date (absolute value). A
// month-day placeholder means this year's date, or next year's once it has
// passed. A placeholder whose date is not a valid date stays as written.
QString formatSlogan(const QString &slogan, const QDate &today);

// `text` with each DaysUntil(...) run wrapped as an isolated left-to-right
// run (U+2066 … U+2069), so a right-to-left hint shows the syntax to copy in
// its written order.
QString isolatePlaceholderSyntax(const QString &text);

}  // namespace DateLine

// The placeholder texts in `text`, in order; one that occurs twice is listed twice.
QStringList extractDaysUntil(const QString &text);
// The number texts of a placeholder: [year, month, day] or [month, day];
// empty when the text is not a placeholder.
QStringList extractDateParts(const QString &placeholder);

#include "utils/plain_date_format.h"

#include <QLocale>

namespace PlainDateFormat {

namespace {

// The number in the locale's digits, without grouping, at least `width` long.
QString number(const QLocale &locale, int value, int width)
{
    const QString ascii = QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    const QString zero = locale.zeroDigit();
    if (zero == QLatin1String("0"))
        return ascii;
    const char32_t base = zero.toUcs4().value(0);
    QString out;
    for (QChar c : ascii) {
        const char32_t digit = base + char32_t(c.unicode() - u'0');
        out += QString::fromUcs4(&digit, 1);
    }
    return out;
}

}  // namespace

std::optional<QString> format(const QDate &date, const QString &pattern, const QString &locale)
{
    if (!date.isValid())
        return std::nullopt;
    const QLocale l(locale);
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // 'text' is literal; '' is one quote.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                return std::nullopt;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!letter) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        const char field = char(c.toLatin1());
        if (field == 'E' && run == 4)
            out += l.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else if (field == 'E' && run <= 3)
            out += l.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (field == 'M' && run == 4)
            out += l.monthName(date.month(), QLocale::LongFormat);
        else if (field == 'M' && run == 1)
            out += number(l, date.month(), 1);
        else if (field == 'd' && run == 1)
            out += number(l, date.day(), 1);
        else if (field == 'y' && run == 4 && date.year() > 0)
            out += number(l, date.year(), 4);
        else
            return std::nullopt;
        i += run;
    }
    return out;
}

}  // namespace PlainDateFormat

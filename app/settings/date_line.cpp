#include "settings/date_line.h"

#include "utils/calendar_manager.h"
#include "utils/icu_date_format.h"
#include "utils/lunar_calendar.h"
#include "utils/plain_date_format.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

struct DatePattern {
    const char *pattern;
    const char *locale;
};

DatePattern westernPattern(int languageIndex)
{
    switch (languageIndex) {
    case 3: return {"EEEE, d. MMMM yyyy", "de_DE"};
    // "de" is quoted: unquoted, ICU reads its letters as day and weekday fields.
    case 4: return {"EEEE, d 'de' MMMM 'de' yyyy", "es_ES"};
    case 5: return {"EEEE, d 'de' MMMM 'de' yyyy", "pt_PT"};
    case 6: return {"EEEE, d MMMM yyyy", "fr_FR"};
    case 7: return {"EEEE, d MMMM yyyy", "ar"};
    case 8: return {"EEEE, d MMMM yyyy", "nl_NL"};
    case 9: return {"yyyy年M月d日(EEEE)", "ja_JP"};
    default: return {"EEEE, MMMM d, yyyy", "en_US"};
    }
}

// `date` written with an ICU pattern in a locale, at noon so no time zone
// moves it. The patterns here are written from Qt's locale data, which gives
// the same text (tests compare the two), so ICU stays unloaded for the line.
QString icuFormat(const QDate &date, const char *pattern, const char *locale)
{
    const QString p = QString::fromUtf8(pattern), l = QString::fromUtf8(locale);
    if (std::optional<QString> plain = PlainDateFormat::format(date, p, l))
        return *plain;
    return IcuDateFormat::format(date, QTime(12, 0), p, l);
}

QString chineseLine(const QDate &date, int languageIndex, int solarLunarIndex,
                    const DateLine::ToTraditional &toTraditional)
{
    const auto lunarDate = LunarCalendar::lunarDate(date);
    const QString week = QStringLiteral("周") + LunarCalendar::weekdayName(date);
    QString lunar;
    if (lunarDate)
        lunar = LunarCalendar::monthName(*lunarDate) + QStringLiteral("月") + LunarCalendar::dayName(lunarDate->day);

    QStringList festivalList = LunarCalendar::solarFestivals(date) + LunarCalendar::lunarFestivals(date);
    if (const auto term = LunarCalendar::solarTerm(date))
        festivalList << *term;
    const QString festivals = festivalList.join(QLatin1Char(' '));

    if (languageIndex == 2) {
        const int la = lunar.indexOf(QStringLiteral("腊"));
        if (la >= 0)
            lunar.replace(la, 1, QStringLiteral("臘"));
        QString line = icuFormat(date, "yyyy年M月d日 E", "zh_TW") + QLatin1Char(' ') + lunar;
        if (!festivals.isEmpty())
            line += QLatin1Char(' ') + (toTraditional ? toTraditional(festivals) : festivals);
        return line;
    }

    QString line;
    if (solarLunarIndex != 0 && lunarDate) {
        line = LunarCalendar::cyclicYearName(*lunarDate) + LunarCalendar::zodiacName(lunarDate->branchIndex())
            + QStringLiteral("年 ") + lunar + QLatin1Char(' ') + week;
    } else {
        line = QStringLiteral("%1年%2月%3日 ").arg(date.year()).arg(date.month()).arg(date.day()) + lunar
            + QLatin1Char(' ') + week;
    }
    if (!festivals.isEmpty())
        line += QLatin1Char(' ') + festivals;
    return line;
}

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(DaysUntil\((?:[0-9]{4}-)?[0-9]{2}-[0-9]{2}\))"));
    return re;
}

}  // namespace

namespace DateLine {

QString formatWesternDate(const QDate &date, int languageIndex)
{
    const DatePattern p = westernPattern(languageIndex);
    return icuFormat(date, p.pattern, p.locale);
}

QString format(const QDate &date, int languageIndex, int solarLunarIndex, const ToTraditional &toTraditional)
{
    if (!date.isValid())
        return {};
    if (languageIndex == 0 || languageIndex == 2)
        return chineseLine(date, languageIndex, solarLunarIndex, toTraditional);

    QString line = formatWesternDate(date, languageIndex);
    const QString festival = CalendarManager::getWesternFestival(date.year(), date.month(), date.day(), languageIndex);
    if (!festival.isEmpty())
        line += QStringLiteral(", ") + festival;
    return line;
}

QString formatSlogan(const QString &slogan, const QDate &today)
{
    QString result = slogan;
    const QString todayText = CalendarManager::formatDate(today.year(), today.month(), today.day());
    for (const QString &placeholder : extractDaysUntil(slogan)) {
        const QStringList parts = extractDateParts(placeholder);
        int year = 0;
        int month = 0;
        int day = 0;
        if (parts.size() == 2) {
            month = parts[0].toInt();
            day = parts[1].toInt();
            year = today.year();
            // Today itself still counts as this year and gives 0.
            if (todayText > CalendarManager::formatDate(year, month, day))
                ++year;
        } else if (parts.size() == 3) {
            year = parts[0].toInt();
            month = parts[1].toInt();
            day = parts[2].toInt();
        } else {
            continue;
        }
        const auto count =
            CalendarManager::getPassedDaysBetweenDate(today.year(), today.month(), today.day(), year, month, day);
        if (!count)
            continue;  // not a real date (02-30, a year out of range): leave the text as written
        result.replace(placeholder, QString::number(std::abs(*count)));
    }
    return result;
}

}  // namespace DateLine

QString DateLine::isolatePlaceholderSyntax(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(DaysUntil\([^()\n]*\))"));
    QString out;
    qsizetype from = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(0x2066) + m.captured() + QChar(0x2069);
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

QStringList extractDaysUntil(const QString &text)
{
    QStringList found;
    auto it = placeholderPattern().globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

QStringList extractDateParts(const QString &placeholder)
{
    static const QRegularExpression re(QStringLiteral(R"(DaysUntil\((?:([0-9]{4})-)?([0-9]{2})-([0-9]{2})\))"));
    const QRegularExpressionMatch m = re.match(placeholder);
    if (!m.hasMatch())
        return {};
    QStringList parts;
    for (int group = 1; group <= 3; ++group) {
        const QString part = m.captured(group);
        if (!part.isEmpty())
            parts << part;
    }
    return parts;
}

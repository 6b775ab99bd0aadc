#include "utils/calendar_manager.h"

#include <array>

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

enum class Rule { Fixed, Easter, WeekdayInMonth };

struct Festival {
    Rule rule;
    int month;
    int day;      // Fixed: day of the month; WeekdayInMonth: n
    int weekday;  // WeekdayInMonth only
    // English, German, Spanish, Portuguese, French, Arabic
    std::array<const char *, 6> names;
};

// Tried in this order; the first rule that matches names the day.
const Festival kFestivals[] = {
    {Rule::Fixed, 1, 1, 0,
     {"New Year's Day", "Neujahrstag", "Día de Año Nuevo", "Dia de Ano Novo", "Jour de l'An", "يوم رأس السنة"}},
    {Rule::Fixed, 2, 14, 0,
     {"Valentine's Day", "Valentinstag", "Día de San Valentín", "Dia dos Namorados", "Saint-Valentin", "يوم الحب"}},
    {Rule::Fixed, 3, 17, 0,
     {"St. Patrick's Day", "St. Patrick's Day", "Día de San Patricio", "Dia de São Patrício", "Saint-Patrick",
      "يوم سانت باتريك"}},
    {Rule::Fixed, 4, 1, 0,
     {"April Fool's Day", "Aprilscherz", "Día de los Inocentes", "Dia da Mentira", "Poisson d'avril",
      "يوم كذبة أبريل"}},
    {Rule::Fixed, 10, 31, 0, {"Halloween", "Halloween", "Halloween", "Halloween", "Halloween", "هالوين"}},
    {Rule::Fixed, 12, 25, 0, {"Christmas", "Weihnachten", "Navidad", "Natal", "Noël", "عيد الميلاد"}},
    {Rule::Easter, 0, 0, 0, {"Easter", "Ostern", "Pascua", "Páscoa", "Pâques", "عيد الفصح"}},
    {Rule::WeekdayInMonth, 5, 2, 0,
     {"Mother's Day", "Muttertag", "Día de la Madre", "Dia das Mães", "Fête des Mères", "عيد الأم"}},
    {Rule::WeekdayInMonth, 6, 3, 0,
     {"Father's Day", "Vatertag", "Día del Padre", "Dia dos Pais", "Fête des Pères", "عيد الأب"}},
    {Rule::WeekdayInMonth, 11, 4, 4,
     {"Thanksgiving Day", "Erntedankfest", "Día de Acción de Gracias", "Dia de Ação de Graças", "Action de Grâce",
      "عيد الشكر"}},
};

// Column of the festival table for a language index.
int nameColumn(int languageIndex)
{
    switch (languageIndex) {
    case 3: return 1;  // German
    case 4: return 2;  // Spanish
    case 5: return 3;  // Portuguese
    case 6: return 4;  // French
    case 7: return 5;  // Arabic
    default: return 0;  // English, Dutch, Japanese and anything else
    }
}

bool matches(const Festival &f, int year, int month, int day)
{
    switch (f.rule) {
    case Rule::Fixed:
        return month == f.month && day == f.day;
    case Rule::Easter: {
        const auto easter = CalendarManager::getEasterDay(year);
        return easter && easter->month == month && easter->day == day;
    }
    case Rule::WeekdayInMonth:
        return month == f.month && CalendarManager::isDateValid(year, month, day)
            && CalendarManager::getDayFromWeekInMonth(year, month, f.day, f.weekday) == day;
    }
    return false;
}

// Zeller's congruence, 0 = Sunday.
int weekdayOf(int year, int month, int day)
{
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    const int y = year % 100;
    const int c = year / 100;
    int w = (y + y / 4 + c / 4 - 2 * c + (26 * (month + 1)) / 10 + day - 1) % 7;
    if (w < 0)
        w += 7;
    return w;
}

int yearDays(int year) { return CalendarManager::isLeapYear(year) ? 366 : 365; }

}  // namespace

bool CalendarManager::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

QString CalendarManager::getWesternFestival(int year, int month, int day, int languageIndex)
{
    for (const Festival &f : kFestivals) {
        if (matches(f, year, month, day))
            return QString::fromUtf8(f.names[nameColumn(languageIndex)]);
    }
    return {};
}

std::optional<CalendarManager::Date> CalendarManager::getEasterDay(int year)
{
    if (year < 1900 || year > 2099)
        return std::nullopt;
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return Date{year, n / 31, n % 31 + 1};
}

int CalendarManager::getDayFromWeekInMonth(int year, int month, int n, int weekday)
{
    if (month < 1 || month > 12)
        return 0;
    int found = 0;
    int count = 0;
    const int length = getMonthDays(year, month);
    for (int day = 1; day <= length; ++day) {
        if (!isDateValid(year, month, day) || weekdayOf(year, month, day) != weekday)
            continue;
        found = day;
        if (++count == n)
            return day;
    }
    return found;
}

bool CalendarManager::isDateValid(int year, int month, int day)
{
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12)
        return false;
    return day >= 1 && day <= getMonthDays(year, month);
}

int CalendarManager::getMonthDays(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year))
        return 29;
    return kDays[((month - 1) % 12 + 12) % 12];  // no range test, but never outside the table
}

int CalendarManager::getPassedDays(int year, int month, int day)
{
    if (!isDateValid(year, month, day))
        return 0;
    int days = day - 1;
    for (int m = 1; m < month; ++m)
        days += getMonthDays(year, m);
    return days;
}

std::optional<int> CalendarManager::getPassedDaysBetweenDate(int y1, int m1, int d1, int y2, int m2, int d2)
{
    if (!isDateValid(y1, m1, d1) || !isDateValid(y2, m2, d2))
        return std::nullopt;
    if (y1 < y2) {
        int days = yearDays(y1);
        for (int y = y1 + 1; y < y2; ++y)
            days += yearDays(y);
        return days + getPassedDays(y2, m2, d2) - getPassedDays(y1, m1, d1);
    }
    if (y1 == y2 && m1 < m2) {
        int days = getMonthDays(y1, m1);
        for (int m = m1 + 1; m < m2; ++m)
            days += getMonthDays(y1, m);
        return days + d2 - d1;
    }
    if (y1 == y2 && m1 == m2 && d2 >= d1)
        return d2 - d1;
    return -*getPassedDaysBetweenDate(y2, m2, d2, y1, m1, d1);
}

QString CalendarManager::formatDate(int year, int month, int day)
{
    if (!isDateValid(year, month, day))
        return {};
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

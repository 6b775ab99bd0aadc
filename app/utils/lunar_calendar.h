#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The Chinese calendar under the Chinese date line: lunar dates, Chinese
// names, the traditional and public festivals and the 24 solar terms. Lunar
// dates and terms come from tables worked out from an ephemeris for 1900 to
// 2100 (tools/chinese_calendar); ICU's Chinese calendar answers lunar dates
// outside them. Days are counted in Beijing time. Names are in Simplified
// Chinese.
namespace LunarCalendar {

struct LunarDate {
    int cycleYear = 0;  // 1..60 within the sixty-year cycle, 1 = 甲子
    int month = 0;      // 1..12
    bool leapMonth = false;
    int day = 0;        // 1..30

    int stemIndex() const { return (cycleYear - 1) % 10; }    // 甲 first
    int branchIndex() const { return (cycleYear - 1) % 12; }  // 子 first
};

// The lunar date of a Gregorian date; no value for an invalid date or when
// the calendar cannot answer.
std::optional<LunarDate> lunarDate(const QDate &date);

// 一 ... 六, 日
QString weekdayName(const QDate &date);
// 正, 二, ..., 十, 冬, 腊, with 闰 before a leap month.
QString monthName(const LunarDate &lunar);
// 初一 ... 三十
QString dayName(int lunarDay);
// Heavenly stem and earthly branch of the lunar year, e.g. 丙午.
QString cyclicYearName(const LunarDate &lunar);
// 鼠 ... 猪 by earthly branch.
QString zodiacName(int branchIndex);

// Festivals fixed to the Gregorian date (元旦节, 国庆节, ...).
QStringList solarFestivals(const QDate &date);
// Festivals of the lunar date (春节, 中秋节, ..., 除夕 on the year's last day);
// none in a leap month.
QStringList lunarFestivals(const QDate &date);

// The solar term that falls on the date, if any (years 1900 to 2100).
std::optional<QString> solarTerm(const QDate &date);
// Day of the month of term `index` (0 = 小寒 in January ... 23 = 冬至 in
// December; terms 2k and 2k+1 fall in month k+1), or 0 outside 1900 to 2100.
int solarTermDay(int year, int index);
// Name of term `index` in the order above.
QString solarTermName(int index);

}  // namespace LunarCalendar

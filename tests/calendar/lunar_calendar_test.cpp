#include "utils/lunar_calendar.h"

#include <gtest/gtest.h>

namespace {

TEST(LunarCalendar, ChineseNewYearIsFirstDayOfFirstMonth)
{
    const QDate newYears[] = {QDate(1985, 2, 20), QDate(2000, 2, 5),  QDate(2020, 1, 25), QDate(2021, 2, 12),
                              QDate(2022, 2, 1),  QDate(2023, 1, 22), QDate(2024, 2, 10), QDate(2025, 1, 29),
                              QDate(2026, 2, 17), QDate(2027, 2, 6),  QDate(2030, 2, 3),
                              QDate(1900, 1, 31)};
    for (const QDate &date : newYears) {
        const auto lunar = LunarCalendar::lunarDate(date);
        ASSERT_TRUE(lunar) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar->month, 1) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar->day, 1) << date.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(lunar->leapMonth);
        const auto eve = LunarCalendar::lunarDate(date.addDays(-1));
        ASSERT_TRUE(eve);
        EXPECT_EQ(eve->month, 12);
        EXPECT_GE(eve->day, 29);
    }
}

TEST(LunarCalendar, LeapMonths)
{
    struct Case {
        QDate date;
        int month, day;
        bool leap;
        const char *name;
    };
    const Case cases[] = {
        {QDate(2023, 3, 21), 2, 30, false, "二"},
        {QDate(2023, 3, 22), 2, 1, true, "闰二"},
        {QDate(2023, 4, 20), 3, 1, false, "三"},
        {QDate(2020, 5, 23), 4, 1, true, "闰四"},
        {QDate(2020, 6, 21), 5, 1, false, "五"},
        {QDate(2025, 7, 25), 6, 1, true, "闰六"},
        {QDate(1987, 7, 26), 6, 1, true, "闰六"},
        {QDate(2033, 12, 22), 11, 1, true, "闰冬"},
        // New moons close to midnight, Beijing time.
        {QDate(2018, 11, 8), 10, 1, false, "十"},
        {QDate(2057, 9, 28), 9, 1, false, "九"},
        {QDate(2012, 8, 17), 7, 1, false, "七"},
    };
    for (const Case &c : cases) {
        const auto lunar = LunarCalendar::lunarDate(c.date);
        ASSERT_TRUE(lunar);
        EXPECT_EQ(lunar->month, c.month) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar->day, c.day) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar->leapMonth, c.leap) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(LunarCalendar::monthName(*lunar), QString::fromUtf8(c.name));
    }
}

TEST(LunarCalendar, DaysFollowOneAnotherAcrossTheWholeRange)
{
    // Every day is the next lunar day or the first of the next month, and
    // the leap month repeats the number of the month before it; this also
    // runs over both ends of the table, where the calendar hands over to ICU.
    auto previous = LunarCalendar::lunarDate(QDate(1899, 12, 1));
    ASSERT_TRUE(previous);
    for (QDate date(1899, 12, 2); date <= QDate(2101, 3, 1); date = date.addDays(1)) {
        const auto lunar = LunarCalendar::lunarDate(date);
        ASSERT_TRUE(lunar) << date.toString(Qt::ISODate).toStdString();
        if (lunar->day != 1) {
            ASSERT_EQ(lunar->day, previous->day + 1) << date.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(lunar->month, previous->month);
        } else {
            ASSERT_GE(previous->day, 29) << date.toString(Qt::ISODate).toStdString();
            if (lunar->leapMonth)
                ASSERT_EQ(lunar->month, previous->month) << date.toString(Qt::ISODate).toStdString();
            else
                ASSERT_EQ(lunar->month, previous->month % 12 + 1) << date.toString(Qt::ISODate).toStdString();
            if (lunar->month == 1 && !lunar->leapMonth)
                ASSERT_EQ(lunar->cycleYear, previous->cycleYear % 60 + 1);
            else
                ASSERT_EQ(lunar->cycleYear, previous->cycleYear);
        }
        previous = lunar;
    }
}

TEST(LunarCalendar, CyclicYearChangesAtChineseNewYear)
{
    struct Case {
        QDate date;
        const char *cyclic;
        const char *zodiac;
    };
    const Case cases[] = {
        {QDate(2023, 6, 1), "癸卯", "兔"},
        {QDate(2024, 2, 9), "癸卯", "兔"},
        {QDate(2024, 2, 10), "甲辰", "龙"},
        {QDate(2026, 2, 16), "乙巳", "蛇"},
        {QDate(2026, 12, 17), "丙午", "马"},
        {QDate(1984, 2, 2), "甲子", "鼠"},
    };
    for (const Case &c : cases) {
        const auto lunar = LunarCalendar::lunarDate(c.date);
        ASSERT_TRUE(lunar);
        EXPECT_EQ(LunarCalendar::cyclicYearName(*lunar), QString::fromUtf8(c.cyclic))
            << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(LunarCalendar::zodiacName(lunar->branchIndex()), QString::fromUtf8(c.zodiac));
    }
}

TEST(LunarCalendar, SolarTermsOnKnownDates)
{
    struct Case {
        QDate date;
        const char *term;
    };
    const Case cases[] = {
        {QDate(2024, 1, 6), "小寒"},  {QDate(2024, 2, 4), "立春"},  {QDate(2024, 4, 4), "清明"},
        {QDate(2024, 6, 21), "夏至"}, {QDate(2024, 12, 21), "冬至"}, {QDate(2025, 2, 3), "立春"},
        {QDate(2025, 4, 4), "清明"},  {QDate(2025, 12, 21), "冬至"}, {QDate(2026, 12, 22), "冬至"},
        {QDate(2023, 3, 21), "春分"}, {QDate(2023, 9, 23), "秋分"},
        // 23:59 China Standard Time: still the 21st.
        {QDate(2021, 12, 21), "冬至"},
        {QDate(1900, 1, 6), "小寒"},  {QDate(2100, 12, 22), "冬至"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LunarCalendar::solarTerm(c.date), QString::fromUtf8(c.term)) << c.date.toString(Qt::ISODate).toStdString();

    EXPECT_FALSE(LunarCalendar::solarTerm(QDate(2024, 2, 5)));
    EXPECT_FALSE(LunarCalendar::solarTerm(QDate(2021, 12, 22)));
    EXPECT_FALSE(LunarCalendar::solarTerm(QDate(2101, 1, 5)));
}

TEST(LunarCalendar, EveryYearHasTwoTermsPerMonthInOrder)
{
    for (int year = 1900; year <= 2100; ++year) {
        for (int index = 0; index < 24; ++index) {
            const int day = LunarCalendar::solarTermDay(year, index);
            if (index % 2 == 0)
                EXPECT_TRUE(day >= 3 && day <= 9) << year << " term " << index << " day " << day;
            else
                EXPECT_TRUE(day >= 18 && day <= 24) << year << " term " << index << " day " << day;
        }
    }
}

TEST(LunarCalendar, FestivalsOfSolarAndLunarDates)
{
    EXPECT_EQ(LunarCalendar::solarFestivals(QDate(2026, 10, 1)), QStringList{QString::fromUtf8("国庆节")});
    EXPECT_TRUE(LunarCalendar::solarFestivals(QDate(2026, 12, 17)).isEmpty());

    struct Case {
        QDate date;
        const char *festival;
    };
    const Case cases[] = {
        {QDate(2024, 2, 10), "春节"}, {QDate(2024, 2, 24), "元宵节"}, {QDate(2024, 6, 10), "端午节"},
        {QDate(2024, 9, 17), "中秋节"}, {QDate(2025, 10, 6), "中秋节"},
        // The last day of the twelfth month, with 30 days (2024) and 29 days (2026).
        {QDate(2024, 2, 9), "除夕"},  {QDate(2026, 2, 16), "除夕"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LunarCalendar::lunarFestivals(c.date), QStringList{QString::fromUtf8(c.festival)})
            << c.date.toString(Qt::ISODate).toStdString();
    }
    // Leap months have no festivals: 闰四月初五 2020 is no Dragon Boat Festival.
    EXPECT_TRUE(LunarCalendar::lunarFestivals(QDate(2020, 5, 27)).isEmpty());
    EXPECT_EQ(LunarCalendar::lunarFestivals(QDate(2020, 6, 25)), QStringList{QString::fromUtf8("端午节")});
}

}  // namespace

#include "utils/calendar_manager.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEnglish = 1;
constexpr int kGerman = 3;
constexpr int kSpanish = 4;
constexpr int kPortuguese = 5;
constexpr int kFrench = 6;
constexpr int kArabic = 7;
constexpr int kDutch = 8;
constexpr int kJapanese = 9;

TEST(CalendarManager, EasterSundayAcrossTheCenturies)
{
    const CalendarManager::Date known[] = {
        {1900, 4, 15}, {1913, 3, 23}, {1943, 4, 25}, {2000, 4, 23}, {2008, 3, 23}, {2018, 4, 1},
        {2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5},  {2027, 3, 28}, {2038, 4, 25},
    };
    for (const auto &easter : known)
        EXPECT_EQ(CalendarManager::getEasterDay(easter.year), easter) << easter.year;
    EXPECT_FALSE(CalendarManager::getEasterDay(1899));
    EXPECT_FALSE(CalendarManager::getEasterDay(2100));
}

TEST(CalendarManager, FestivalsByRuleAndYear)
{
    struct Case {
        int year, month, day;
        const char *english;
    };
    const Case cases[] = {
        {2024, 5, 12, "Mother's Day"},     {2025, 5, 11, "Mother's Day"},     {2026, 5, 10, "Mother's Day"},
        {2024, 6, 16, "Father's Day"},     {2025, 6, 15, "Father's Day"},     {2026, 6, 21, "Father's Day"},
        {2024, 11, 28, "Thanksgiving Day"}, {2025, 11, 27, "Thanksgiving Day"}, {2026, 11, 26, "Thanksgiving Day"},
        {2024, 3, 31, "Easter"},           {2027, 3, 28, "Easter"},           {2026, 4, 5, "Easter"},
        // April Fool's Day on Easter Sunday: the fixed date comes first in the table.
        {2018, 4, 1, "April Fool's Day"},
        {2026, 1, 1, "New Year's Day"},    {2026, 2, 14, "Valentine's Day"},  {2026, 3, 17, "St. Patrick's Day"},
        {2026, 10, 31, "Halloween"},       {2026, 12, 25, "Christmas"},
        // A week after, or the Sunday before: nothing.
        {2026, 5, 17, ""}, {2026, 5, 3, ""}, {2026, 6, 14, ""}, {2026, 11, 19, ""}, {2026, 12, 17, ""},
        // Fixed dates hold in any year; weekday rules and Easter only in range.
        {1850, 12, 25, "Christmas"}, {2200, 1, 1, "New Year's Day"}, {1899, 5, 14, ""}, {2101, 11, 24, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CalendarManager::getWesternFestival(c.year, c.month, c.day, kEnglish), QString::fromUtf8(c.english))
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(CalendarManager, FestivalNamesPerLanguage)
{
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 5, 10, kGerman), "Muttertag");
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 4, 5, kSpanish), "Pascua");
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 6, 21, kPortuguese), QString::fromUtf8("Dia dos Pais"));
    EXPECT_EQ(CalendarManager::getWesternFestival(2018, 4, 1, kFrench), "Poisson d'avril");
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 11, 26, kArabic), QString::fromUtf8("عيد الشكر"));
    // Dutch, Japanese and the Chinese indices use the English names.
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 12, 25, kDutch), "Christmas");
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 12, 25, kJapanese), "Christmas");
    EXPECT_EQ(CalendarManager::getWesternFestival(2026, 12, 25, 0), "Christmas");
}

TEST(CalendarManager, NthWeekdayOfMonth)
{
    // December 2026 starts on a Tuesday (weekday 2).
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2026, 12, 1, 2), 1);
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2026, 12, 1, 0), 6);
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2026, 12, 5, 4), 31);
    // Fewer than n: the last one found.
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2026, 12, 6, 4), 31);
    // January and February go through the year before in the weekday formula.
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2026, 1, 1, 4), 1);
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2024, 2, 5, 4), 29);
    // No valid day: nothing.
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2101, 1, 1, 0), 0);
    EXPECT_EQ(CalendarManager::getDayFromWeekInMonth(2026, 13, 1, 0), 0);
}

TEST(CalendarManager, DateValidityAndDayOfYear)
{
    EXPECT_TRUE(CalendarManager::isDateValid(2024, 2, 29));
    EXPECT_TRUE(CalendarManager::isDateValid(2000, 2, 29));
    EXPECT_FALSE(CalendarManager::isDateValid(1900, 2, 29));
    EXPECT_FALSE(CalendarManager::isDateValid(2026, 2, 30));
    EXPECT_FALSE(CalendarManager::isDateValid(2026, 4, 31));
    EXPECT_FALSE(CalendarManager::isDateValid(1899, 12, 31));
    EXPECT_FALSE(CalendarManager::isDateValid(2101, 1, 1));
    EXPECT_TRUE(CalendarManager::isDateValid(2100, 12, 31));
    EXPECT_FALSE(CalendarManager::isDateValid(2026, 0, 1));

    EXPECT_EQ(CalendarManager::getMonthDays(2024, 2), 29);
    EXPECT_EQ(CalendarManager::getMonthDays(2100, 2), 28);
    EXPECT_EQ(CalendarManager::getMonthDays(2026, 11), 30);
    // No range test, but a month far outside 1..12 still reads inside the table.
    EXPECT_GE(CalendarManager::getMonthDays(2026, -40), 28);

    EXPECT_EQ(CalendarManager::getPassedDays(2026, 1, 1), 0);
    EXPECT_EQ(CalendarManager::getPassedDays(2026, 12, 31), 364);
    EXPECT_EQ(CalendarManager::getPassedDays(2024, 12, 31), 365);
    EXPECT_EQ(CalendarManager::getPassedDays(2026, 2, 30), 0);

    EXPECT_EQ(CalendarManager::formatDate(2026, 3, 7), "20260307");
    EXPECT_EQ(CalendarManager::formatDate(2026, 2, 30), "");
}

TEST(CalendarManager, DayCountsAreSignedAndInvalidDatesHaveNone)
{
    struct Case {
        int y1, m1, d1, y2, m2, d2;
        std::optional<int> days;
    };
    const Case cases[] = {
        {2026, 12, 16, 2027, 1, 1, 16},
        {2027, 1, 2, 2028, 1, 1, 364},
        {2024, 1, 1, 2025, 1, 1, 366},
        {1900, 1, 1, 2100, 12, 31, 73413},
        {2026, 3, 5, 2026, 5, 2, 58},
        {2026, 5, 2, 2026, 5, 2, 0},
        {2026, 5, 2, 2026, 3, 5, -58},
        {2027, 1, 1, 2026, 12, 31, -1},  // a real count of -1
        {2026, 2, 30, 2026, 3, 1, std::nullopt},
        {2026, 1, 1, 2101, 1, 1, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CalendarManager::getPassedDaysBetweenDate(c.y1, c.m1, c.d1, c.y2, c.m2, c.d2), c.days)
            << c.y1 << "-" << c.m1 << "-" << c.d1 << " to " << c.y2 << "-" << c.m2 << "-" << c.d2;
    }
}

}  // namespace

#pragma once
#include <QString>

#include <optional>

// The small Gregorian calendar under the date line and the slogan: date
// checks, day counts and the Western festivals. Weekdays are numbered
// 0 Sunday ... 6 Saturday. A valid date lies in the years 1900 to 2100.
class CalendarManager {
public:
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;
        friend bool operator==(const Date &, const Date &) = default;
    };

    // The festival of the day in the language of the index (German 3,
    // Spanish 4, Portuguese 5, French 6, Arabic 7, English otherwise), or
    // an empty text. Rules are tried in a fixed order and the first wins.
    static QString getWesternFestival(int year, int month, int day, int languageIndex);

    // Easter Sunday (anonymous Gregorian algorithm), for 1900 to 2099 only.
    static std::optional<Date> getEasterDay(int year);

    // Day of the month of the n-th given weekday; the last one when the month
    // has fewer than n, 0 when there is none (also for an invalid month).
    static int getDayFromWeekInMonth(int year, int month, int n, int weekday);

    static bool isDateValid(int year, int month, int day);
    // 28 to 31; no range test on the year.
    static int getMonthDays(int year, int month);
    // Zero-based day of the year (1 January gives 0); 0 for an invalid date.
    static int getPassedDays(int year, int month, int day);
    // Signed days from the first date to the second; no value when either
    // date is invalid (-1 would be a real count).
    static std::optional<int> getPassedDaysBetweenDate(int y1, int m1, int d1, int y2, int m2, int d2);
    // "yyyyMMdd", or an empty text for an invalid date.
    static QString formatDate(int year, int month, int day);

    static bool isLeapYear(int year);
};

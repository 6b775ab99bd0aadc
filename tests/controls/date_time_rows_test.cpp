// The date-time picker's row maths without a widget: pattern runs, row counts,
// the date of a row, disabled rows and row texts, in a fixed zone and across
// a change of summer time.
#include "local_zone.h"

#include "utils/date_time_rows.h"

#include <gtest/gtest.h>

namespace {

using T = _DesktopDateTimeType;

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

class DateTimeRowsTest : public ::testing::Test {
protected:
    LocalZone zone{"UTC"};
    DateTimeRows rows{at(1980, 1, 1), at(2099, 12, 31, 23, 59, 59)};
};

TEST(DateTimePattern, AcceptedRuns)
{
    struct Case {
        const char *pattern;
        QList<T> types;
    };
    const Case cases[] = {
        {"yMMMdHHmmss", {T::year, T::month, T::day, T::hour24, T::minute, T::second}},
        {"MMMdHHmmss", {T::month, T::day, T::hour24, T::minute, T::second}},
        {"HH:mm", {T::hour24, T::minute}},
        {"yyyy-MM-dd", {T::year, T::month, T::day}},
        {"LLL/c", {T::month, T::day}},
        {"cc", {T::day}},
        {"ccc MMM", {T::day, T::month}},
        {"LLLL cccc EEE", {T::month, T::weekday, T::weekday}},
        {"j:mm a", {T::hour12, T::minute, T::amPm}},
        {"hh 'a' mm", {T::hour12, T::amPm, T::minute}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        const ParsedDatePattern parsed = parseDatePattern({QString::fromUtf8(c.pattern)});
        EXPECT_TRUE(parsed.ok()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.types, c.types);
    }
    EXPECT_EQ(parseDatePattern({"yMMMdHHmmss"}).runs, (QStringList{"y", "MMM", "d", "HH", "mm", "ss"}));
}

TEST(DateTimePattern, RejectedRuns)
{
    struct Case {
        const char *pattern;
        const char *run;
    };
    const Case cases[] = {
        {"L", "L"},       {"LL", "LL"},     {"jj", "jj"},        {"ccccc", "ccccc"}, {"yyyy k", "k"},
        {"K", "K"},       {"HH:mm SSS", "SSS"}, {"G y", "G"},    {"QQ", "QQ"},       {"ww", "ww"},
        {"D", "D"},       {"zzzz", "zzzz"}, {"HH 'at' mm", "t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        const ParsedDatePattern parsed = parseDatePattern({QString::fromUtf8(c.pattern)});
        EXPECT_EQ(parsed.error, QStringLiteral("DateFormat is not valid: ") + QString::fromUtf8(c.run));
        EXPECT_TRUE(parsed.types.isEmpty());
    }
    // A format without pattern text names itself.
    EXPECT_EQ(parseDatePattern({"", "en_US"}).error, "DateFormat is not valid: DateFormat(\"\", en_US)");
    EXPECT_FALSE(parseDatePattern({" - : ", "en_US"}).ok());
}

TEST_F(DateTimeRowsTest, CountsAndTexts)
{
    EXPECT_EQ(rows.itemCount(T::year), 120);
    EXPECT_EQ(rows.textFor(T::year, "y", 0, "en_US"), "1980");
    EXPECT_EQ(rows.textFor(T::year, "y", 119, "en_US"), "2099");
    EXPECT_EQ(rows.textFor(T::month, "MMM", 0, "en_US"), "Jan");
    EXPECT_EQ(rows.textFor(T::month, "MMM", 11, "en_US"), "Dec");
    EXPECT_EQ(rows.textFor(T::month, "MMM", 1, "zh_CN"), "2月");
    EXPECT_EQ(rows.textFor(T::day, "d", 30, "en_US"), "31");
    EXPECT_EQ(rows.textFor(T::day, "c", 4, "en_US"), "5");  // c is the day here
    EXPECT_EQ(rows.textFor(T::weekday, "EEE", 0, "en_US"), "Mon");
    EXPECT_EQ(rows.textFor(T::weekday, "cccc", 6, "en_US"), "Sunday");
    EXPECT_EQ(rows.textFor(T::hour24, "HH", 7, "en_US"), "07");
    EXPECT_EQ(rows.textFor(T::hour12, "j", 11, "en_US"), "12");
    EXPECT_EQ(rows.textFor(T::hour12, "h", 0, "en_US"), "1");
    EXPECT_EQ(rows.textFor(T::minute, "mm", 5, "en_US"), "05");
    EXPECT_EQ(rows.textFor(T::second, "ss", 59, "en_US"), "59");
    EXPECT_EQ(rows.textFor(T::amPm, "a", 0, "en_US"), "AM");
    EXPECT_EQ(rows.textFor(T::amPm, "a", 1, "en_US"), "PM");
}

TEST_F(DateTimeRowsTest, RowIndicesWrapAndBadBoundsHaveNoYearRows)
{
    EXPECT_EQ(rows.normalizeRowIndex(T::month, -1), 11);
    EXPECT_EQ(rows.normalizeRowIndex(T::minute, 125), 5);
    const DateTimeRows reversed(at(2030, 1, 1), at(2020, 1, 1));
    EXPECT_FALSE(reversed.boundsValid());
    EXPECT_EQ(reversed.itemCount(T::year), 0);
    EXPECT_EQ(reversed.normalizeRowIndex(T::year, 7), 0);
    EXPECT_EQ(reversed.normalizeRowIndex(T::year, -7), 0);
}

TEST_F(DateTimeRowsTest, FebruaryKeepsToItsLength)
{
    struct Case {
        QDateTime active;
        T type;
        int row;
        QDateTime expected;
    };
    const Case cases[] = {
        {at(2023, 1, 31, 8, 15, 30), T::month, 1, at(2023, 2, 28, 8, 15, 30)},
        {at(2024, 1, 31, 8, 15, 30), T::month, 1, at(2024, 2, 29, 8, 15, 30)},
        {at(2024, 2, 29), T::year, 2023 - 1980, at(2023, 2, 28)},
        {at(2024, 2, 29), T::year, 2000 - 1980, at(2000, 2, 29)},
        {at(2023, 2, 10), T::day, 30, at(2023, 2, 28)},
        {at(2023, 4, 10), T::day, 30, at(2023, 4, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(rows.dateFromRowIndex(c.type, c.row, c.active), c.expected);
    }
    EXPECT_EQ(DateTimeRows::maxDay(2, 1900), 28);
    EXPECT_EQ(DateTimeRows::maxDay(2, 2000), 29);
    EXPECT_EQ(DateTimeRows::maxDay(2, 2100), 28);
    // Day rows beyond the month are disabled; the month's last day is not.
    EXPECT_TRUE(rows.isRowDisabled(T::day, 28, at(2023, 2, 10)));
    EXPECT_TRUE(rows.isRowDisabled(T::day, 30, at(2023, 2, 10)));
    EXPECT_FALSE(rows.isRowDisabled(T::day, 27, at(2023, 2, 10)));
    EXPECT_FALSE(rows.isRowDisabled(T::day, 28, at(2024, 2, 10)));
}

TEST_F(DateTimeRowsTest, WeekdayAndTwelveHourRows)
{
    struct Case {
        QDateTime active;
        T type;
        int row;
        QDateTime expected;
    };
    const Case cases[] = {
        // Wednesday 16 December 2026: Sunday is the 20th, Monday the 14th.
        {at(2026, 12, 16, 14, 5, 9), T::weekday, 6, at(2026, 12, 20, 14, 5, 9)},
        {at(2026, 12, 16, 14, 5, 9), T::weekday, 0, at(2026, 12, 14, 14, 5, 9)},
        // 00:30: the afternoon marker gives 12:30; at 12:30 clock hour 1 is 13:30.
        {at(2026, 1, 1, 0, 30), T::amPm, 1, at(2026, 1, 1, 12, 30)},
        {at(2026, 1, 1, 12, 30), T::hour12, 0, at(2026, 1, 1, 13, 30)},
        {at(2026, 1, 1, 12, 30), T::hour12, 11, at(2026, 1, 1, 12, 30)},
        {at(2026, 1, 1, 9, 30), T::hour12, 11, at(2026, 1, 1, 0, 30)},
        {at(2026, 1, 1, 18, 0), T::amPm, 0, at(2026, 1, 1, 6, 0)},
        {at(2026, 1, 1, 18, 0), T::amPm, 1, at(2026, 1, 1, 18, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(rows.dateFromRowIndex(c.type, c.row, c.active), c.expected);
    }
    EXPECT_EQ(rows.rowOf(T::hour12, at(2026, 1, 1, 0, 30)), 11);
    EXPECT_EQ(rows.rowOf(T::amPm, at(2026, 1, 1, 0, 30)), 0);
    EXPECT_EQ(rows.rowOf(T::hour12, at(2026, 1, 1, 13, 0)), 0);
    // The weekday keeps the fractions of a second; the other rows start them at 0.
    const QDateTime fine = at(2026, 12, 16, 14, 5, 9).addMSecs(250);
    EXPECT_EQ(rows.dateFromRowIndex(T::weekday, 4, fine).time().msec(), 250);
    EXPECT_EQ(rows.dateFromRowIndex(T::minute, 4, fine).time().msec(), 0);
}

TEST_F(DateTimeRowsTest, RowsBeyondTheBounds)
{
    const DateTimeRows bounded(at(2025, 12, 16, 16, 50), at(2099, 12, 31, 23, 59, 59));
    const QDateTime sameDay = at(2025, 12, 16, 20, 0);
    for (int hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(bounded.isRowDisabled(T::hour24, hour, sameDay), hour < 16);
    }
    // The bound's own year row stays enabled and clamps to the bound.
    const QDateTime march = at(2026, 3, 10, 9, 0);
    EXPECT_FALSE(bounded.isRowDisabled(T::year, 0, march));
    const QDateTime picked = bounded.dateFromRowIndex(T::year, 0, march);
    EXPECT_TRUE(bounded.isDateOutOfRange(picked));
    EXPECT_EQ(bounded.clampDate(picked), at(2025, 12, 16, 16, 50));
    EXPECT_EQ(bounded.clampDate(at(2200, 1, 1)), at(2099, 12, 31, 23, 59, 59));
}

TEST(DateTimeRowsSummerTime, CalendarDaysAndSkippedTimes)
{
    LocalZone zone("Europe/Berlin");
    const DateTimeRows rows(at(1980, 1, 1), at(2099, 12, 31, 23, 59, 59));
    // The week of 29 March 2026 (clocks go forward at 02:00): Monday 23rd at
    // 09:15 moved to Sunday keeps 09:15 (not 10:15).
    EXPECT_EQ(rows.dateFromRowIndex(T::weekday, 6, at(2026, 3, 23, 9, 15)), at(2026, 3, 29, 9, 15));
    EXPECT_EQ(rows.dateFromRowIndex(T::weekday, 0, at(2026, 3, 29, 9, 15)), at(2026, 3, 23, 9, 15));
    // 02:30 on that Sunday does not exist: it becomes 03:00, valid.
    struct Case {
        QDateTime active;
        T type;
        int row;
    };
    const Case skipped[] = {
        {at(2026, 3, 29, 1, 30), T::hour24, 2},
        {at(2026, 3, 28, 2, 30), T::day, 28},
        {at(2026, 3, 23, 2, 30), T::weekday, 6},
        {at(2026, 3, 29, 14, 30), T::amPm, 0},
    };
    for (const Case &c : skipped) {
        SCOPED_TRACE(c.active.toString(Qt::ISODate).toStdString());
        const QDateTime got = rows.dateFromRowIndex(c.type, c.row, c.active);
        ASSERT_TRUE(got.isValid());
        EXPECT_EQ(got.date(), QDate(2026, 3, 29));
        EXPECT_EQ(got.time(), QTime(3, 0));
    }
    EXPECT_FALSE(QDateTime(QDate(2026, 3, 29), QTime(2, 30)).isValid());  // what the rows are guarding against
    EXPECT_EQ(makeLocalDateTime(QDate(2026, 3, 29), QTime(2, 0)), at(2026, 3, 29, 3, 0));
    EXPECT_EQ(makeLocalDateTime(QDate(2026, 3, 29), QTime(1, 59, 59)).time(), QTime(1, 59, 59));
}

}  // namespace

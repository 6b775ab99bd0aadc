// The statistics rules on a fixed "now" in a zone with summer time
// (Europe/Berlin): summary, streak, chart buckets, the current bucket, the
// leaderboard date and the label formatters.
#include "focus_fixture.h"

#include "focus/focus_stats_rules.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

FocusSessionRecord ended(qint64 micros, int effective = 1500, bool utc = false)
{
    return FocusSessionRecord(QStringLiteral("r%1").arg(micros), FocusTime{micros - 1000000, utc}, FocusTime{micros, utc},
                              effective, effective, effective, focusPomodoros(effective), 1, false, FocusTimerMode::timed);
}

QList<FocusSessionRecord> onDays(const QList<QDate> &days)
{
    QList<FocusSessionRecord> out;
    for (const QDate &d : days)
        out.append(ended(localMicros(d.year(), d.month(), d.day(), 10)));
    return out;
}

class FocusStatsRulesTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        intl::loadTextsForLocaleName(QStringLiteral("en_US"));
    }
};

}  // namespace

TEST_F(FocusStatsRulesTest, NoRecordsGiveZeros)
{
    const qint64 now = localMicros(2026, 12, 17, 9, 30);
    const _FocusStatsSummary s = _FocusStatsSummary::from({}, now);
    EXPECT_EQ(std::tie(s.todaySeconds, s.todayPomodoros, s.weekSeconds, s.totalSeconds, s.totalPomodoros),
              std::make_tuple(0, 0, 0, 0, 0));
    EXPECT_EQ(s.streakDays, 0);
    const std::pair<_FocusStatsRange, qsizetype> ranges[] = {
        {_FocusStatsRange::day, 7}, {_FocusStatsRange::week, 8}, {_FocusStatsRange::month, 6}};
    for (const auto &[range, count] : ranges) {
        const QList<_FocusChartPoint> points = _FocusStatsPanelState::_buildChartPoints({}, range, now);
        ASSERT_EQ(points.size(), count);
        for (const _FocusChartPoint &p : points)
            EXPECT_EQ(p.minutes, 0.0);
    }
}

TEST_F(FocusStatsRulesTest, Streak)
{
    const QDate today(2026, 12, 17);
    const qint64 now = localMicros(2026, 12, 17, 9, 30);
    const std::pair<QList<QDate>, int> cases[] = {
        {{today, today.addDays(-1), today.addDays(-2)}, 3},
        {{today.addDays(-1), today.addDays(-2)}, 2},
        {{today.addDays(-10), today.addDays(-11), today.addDays(-12)}, 3},
        {{today, today}, 1},
        {{today, today.addDays(-2), today.addDays(-3)}, 1},
        {{today.addDays(3), today.addDays(2)}, 2},  // only future days: the latest run
        // Across the spring change: 29 March has 23 hours.
        {{QDate(2026, 3, 30), QDate(2026, 3, 29), QDate(2026, 3, 28)}, 3},
    };
    for (const auto &[days, streak] : cases) {
        const qint64 at = days.first().month() == 3 ? localMicros(2026, 3, 30, 12) : now;
        EXPECT_EQ(_FocusStatsSummary::_calculateStreak(onDays(days), at), streak) << days.first().toString().toStdString();
    }
}

TEST_F(FocusStatsRulesTest, SummaryOfTodayWeekAndTotals)
{
    struct Case {
        const char *name;
        qint64 now;
        QList<FocusSessionRecord> records;
        qint64 today, todayPomodoros, week, total, totalPomodoros;
    };
    const qint64 monday = localMicros(2026, 12, 14, 8);
    const Case cases[] = {
        {"Sunday 23:59 is last week, Monday 00:00 this one", localMicros(2026, 12, 17, 9, 30),
         {ended(localMicros(2026, 12, 13, 23, 59), 600), ended(localMicros(2026, 12, 14, 0, 0), 1500),
          ended(localMicros(2026, 12, 17, 8, 0), 3000)},
         3000, 2, 4500, 5100, 3},
        {"on a Monday the week is today", monday,
         {ended(localMicros(2026, 12, 14, 7), 900), ended(localMicros(2026, 12, 13, 22), 900)}, 900, 0, 900, 1800, 0},
        {"a record ending in the future counts in the week", monday, {ended(localMicros(2026, 12, 20, 7), 900)}, 0, 0, 900,
         900, 0},
        {"a UTC record on the local day: 23:30Z is 00:30 here", localMicros(2026, 12, 17, 9, 30),
         {ended(QDateTime(QDate(2026, 12, 16), QTime(23, 30), QTimeZone::utc()).toMSecsSinceEpoch() * 1000, 600, true)},
         600, 0, 600, 600, 0},
        {"the week of the spring change", localMicros(2026, 3, 29, 22),
         {ended(localMicros(2026, 3, 23, 0, 0), 600), ended(localMicros(2026, 3, 22, 23, 59), 600)}, 0, 0, 600, 1200, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const _FocusStatsSummary s = _FocusStatsSummary::from(c.records, c.now);
        EXPECT_EQ(s.todaySeconds, c.today);
        EXPECT_EQ(s.todayPomodoros, c.todayPomodoros);
        EXPECT_EQ(s.weekSeconds, c.week);
        EXPECT_EQ(s.totalSeconds, c.total);
        EXPECT_EQ(s.totalPomodoros, c.totalPomodoros);
    }
}

TEST_F(FocusStatsRulesTest, SumsDoNotOverflow)
{
    QList<FocusSessionRecord> big;
    for (int i = 0; i < 3; ++i)
        big.append(ended(localMicros(2026, 12, 17, 8), INT_MAX));
    const qint64 now = localMicros(2026, 12, 17, 9);
    EXPECT_EQ(_FocusStatsSummary::from(big, now).totalSeconds, 3 * qint64(INT_MAX));
    EXPECT_EQ(_FocusStatsPanelState::_buildChartPoints(big, _FocusStatsRange::day, now).last().minutes,
              3 * double(INT_MAX) / 60.0);
}

TEST_F(FocusStatsRulesTest, ChartBuckets)
{
    struct Case {
        const char *name;
        qint64 now;
        _FocusStatsRange range;
        QDate first, last;
    };
    const Case cases[] = {
        {"days", localMicros(2026, 12, 17, 9), _FocusStatsRange::day, QDate(2026, 12, 11), QDate(2026, 12, 17)},
        {"weeks", localMicros(2026, 12, 17, 9), _FocusStatsRange::week, QDate(2026, 10, 26), QDate(2026, 12, 14)},
        {"months in February", localMicros(2027, 2, 10, 9), _FocusStatsRange::month, QDate(2026, 9, 1), QDate(2027, 2, 1)},
        {"months in January", localMicros(2027, 1, 31, 23), _FocusStatsRange::month, QDate(2026, 8, 1), QDate(2027, 1, 1)},
        {"days over the spring change", localMicros(2026, 3, 31, 1), _FocusStatsRange::day, QDate(2026, 3, 25),
         QDate(2026, 3, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<_FocusChartPoint> points = _FocusStatsPanelState::_buildChartPoints({}, c.range, c.now);
        EXPECT_EQ(points.first().date, c.first);
        EXPECT_EQ(points.last().date, c.last);
        for (qsizetype i = 0; i < points.size(); ++i)
            EXPECT_EQ(_isCurrentChartBucket(points[i].date, c.range, c.now), i == points.size() - 1) << i;
    }

    // Filling: the 29 March bucket gets the records before and after the gap;
    // one older than the first bucket is in no bar.
    const qint64 now = localMicros(2026, 3, 31, 1);
    const QList<FocusSessionRecord> records = {ended(localMicros(2026, 3, 29, 1, 30), 600),
                                               ended(localMicros(2026, 3, 29, 3, 30), 1500),
                                               ended(localMicros(2026, 3, 10), 3000)};
    const QList<_FocusChartPoint> days = _FocusStatsPanelState::_buildChartPoints(records, _FocusStatsRange::day, now);
    EXPECT_EQ(days[4].date, QDate(2026, 3, 29));
    EXPECT_EQ(days[4].minutes, 35.0);
    EXPECT_EQ(days[4].sessions, 2);
    EXPECT_EQ(days[4].pomodoros, 1);
    double inBars = 0;
    for (const _FocusChartPoint &p : days)
        inBars += p.minutes;
    EXPECT_EQ(inBars, 35.0);
    const QList<_FocusChartPoint> weeks = _FocusStatsPanelState::_buildChartPoints(records, _FocusStatsRange::week, now);
    EXPECT_EQ(weeks[6].date, QDate(2026, 3, 23));
    EXPECT_EQ(weeks[6].sessions, 2);
    EXPECT_EQ(weeks[4].date, QDate(2026, 3, 9));
    EXPECT_EQ(weeks[4].sessions, 1);
    const QList<_FocusChartPoint> months = _FocusStatsPanelState::_buildChartPoints(records, _FocusStatsRange::month, now);
    EXPECT_EQ(months.last().sessions, 3);
}

TEST_F(FocusStatsRulesTest, LeaderboardDateAndPeriod)
{
    const qint64 sunday = localMicros(2026, 12, 20, 23, 59);
    using P = _FocusLeaderboardPeriod;
    EXPECT_EQ(_FocusStatsPanelState::_leaderboardDate(P::day, sunday), "2026-12-20");
    EXPECT_EQ(_FocusStatsPanelState::_leaderboardDate(P::week, sunday), "2026-12-14");
    EXPECT_EQ(_FocusStatsPanelState::_leaderboardDate(P::month, sunday), "2026-12-01");
    EXPECT_EQ(_FocusStatsPanelState::_leaderboardDate(P::all, sunday), std::nullopt);
    EXPECT_EQ(_FocusStatsPanelState::_leaderboardDate(P::week, localMicros(2027, 1, 3)), "2026-12-28");
    const std::pair<P, const char *> texts[] = {{P::day, "day"}, {P::week, "week"}, {P::month, "month"}, {P::all, "total"}};
    for (const auto &[period, text] : texts)
        EXPECT_EQ(focusLeaderboardPeriodText(period), text);
}

TEST_F(FocusStatsRulesTest, DurationAndAxisTexts)
{
    const std::pair<qint64, const char *> durations[] = {
        {0, "0 min"},     {29, "0 min"},    {30, "1 min"},     {1500, "25 min"},  {3570, "1.0 h"}, {5400, "1.5 h"},
        {4500, "1.3 h"},  {35940, "10.0 h"}, {36000, "10 h"}, {37800, "11 h"},   {-30, "-1 min"},
    };
    for (const auto &[seconds, text] : durations)
        EXPECT_EQ(_FocusStatsLabels::formatDuration(seconds), text) << seconds;
    EXPECT_EQ(_FocusStatsLabels::formatChartMinutes(25.0), "25 min");
    EXPECT_EQ(_FocusStatsLabels::formatChartMinutes(89.99), "1.5 h");
    EXPECT_EQ(_FocusStatsLabels::formatChartMinutes(std::nan("")), "0 min");

    const std::pair<double, const char *> axis[] = {{0, "0"},     {45, "45"},    {44.5, "45"}, {90, "1.5h"},
                                                    {600, "10h"}, {75, "1.3h"},  {630, "11h"}, {599.9, "10.0h"}};
    for (const auto &[x, text] : axis)
        EXPECT_EQ(_FocusStatsLabels::formatAxisMinutes(x), text) << x;
}

TEST_F(FocusStatsRulesTest, DateTextsAndTheMonthSuffix)
{
    using R = _FocusStatsRange;
    EXPECT_EQ(_FocusStatsLabels::formatTooltipDate(QDate(2026, 12, 28), R::week), "12/28 - 1/3");
    EXPECT_EQ(_FocusStatsLabels::formatTooltipDate(QDate(2026, 3, 23), R::week), "3/23 - 3/29");
    EXPECT_EQ(_FocusStatsLabels::formatTooltipDate(QDate(2026, 3, 1), R::month), "2026/3");
    EXPECT_EQ(_FocusStatsLabels::formatTooltipDate(QDate(2026, 3, 5), R::day), "3/5");
    EXPECT_EQ(_FocusStatsLabels::formatChartDate(QDate(2026, 3, 5), R::day), "3/5");
    EXPECT_EQ(_FocusStatsLabels::formatChartDate(QDate(2026, 3, 2), R::week), "3/2");
    const std::pair<int, const char *> languages[] = {{0, "3月"}, {2, "3月"}, {9, "3月"}, {1, "3"}, {3, "3"}, {7, "3"}};
    for (const auto &[index, text] : languages) {
        SettingsManager::_languageIndex = index;
        EXPECT_EQ(_FocusStatsLabels::formatChartDate(QDate(2026, 3, 1), R::month), QString::fromUtf8(text)) << index;
    }
    SettingsManager::_languageIndex = 1;
    EXPECT_EQ(_FocusStatsLabels::formatRecordTime(FocusTime{localMicros(2026, 3, 5, 7, 4), false}), "3/5 07:04");
    // A UTC record shows its local time.
    EXPECT_EQ(_FocusStatsLabels::formatRecordTime(
                  FocusTime{QDateTime(QDate(2026, 7, 1), QTime(22, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000, true}),
              "7/2 00:00");
}

TEST_F(FocusStatsRulesTest, CountTexts)
{
    EXPECT_EQ(_FocusStatsLabels::formatDays(3), "3 d");
    EXPECT_EQ(_FocusStatsLabels::formatSessions(4), "4 sessions");
    EXPECT_EQ(_FocusStatsLabels::formatPomodoros(2), "2 tomatoes");
    EXPECT_EQ(_FocusStatsLabels::focusRound(2), "Round 2 completed");
    EXPECT_EQ(_FocusStatsLabels::focusRound(1), "First round completed");
    EXPECT_EQ(_FocusStatsLabels::focusRound(0), "First round completed");
    EXPECT_EQ(_FocusStatsLabels::freeSession(), "Free focus");
}

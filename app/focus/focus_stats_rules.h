#pragma once
// The figures of the focus statistics: summary, streak, chart buckets, the
// current bucket, the leaderboard's date and period texts, and the label
// formatters. Pure computations on a list of records and a "now" (the clock
// seam's when not given); nothing is stored.
//
// Days are local calendar dates: a record's day is the local date of its end,
// also for a record stored in UTC. Weeks run Monday to Sunday; stepping back
// moves by whole calendar days or months.
#include "focus/focus_session_record.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

enum class _FocusStatsRange { day, week, month };
enum class _FocusLeaderboardPeriod { day, week, month, all };

// Local calendar helpers.
QDate focusLocalDate(qint64 micros);
QDate _weekStart(const QDate &day);
QDate _monthStart(const QDate &day);

struct _FocusStatsSummary {
    qint64 todaySeconds = 0;
    qint64 todayPomodoros = 0;
    qint64 weekSeconds = 0;
    qint64 totalSeconds = 0;
    qint64 totalPomodoros = 0;
    int streakDays = 0;

    static _FocusStatsSummary from(const QList<FocusSessionRecord> &records);
    static _FocusStatsSummary from(const QList<FocusSessionRecord> &records, qint64 nowMicros);
    static int _calculateStreak(const QList<FocusSessionRecord> &records);
    static int _calculateStreak(const QList<FocusSessionRecord> &records, qint64 nowMicros);
};

struct _FocusChartPoint {
    QDate date;  // the bucket's first day
    double minutes = 0;
    qint64 sessions = 0;
    qint64 pomodoros = 0;
};

namespace _FocusStatsPanelState {
// Oldest bucket first: 7 days, 8 weeks or 6 months ending with the current one.
QList<_FocusChartPoint> _buildChartPoints(const QList<FocusSessionRecord> &records, _FocusStatsRange range);
QList<_FocusChartPoint> _buildChartPoints(const QList<FocusSessionRecord> &records, _FocusStatsRange range,
                                          qint64 nowMicros);
// "yyyy-MM-dd" of today, this week's Monday or this month's first; none for all.
std::optional<QString> _leaderboardDate(_FocusLeaderboardPeriod period);
std::optional<QString> _leaderboardDate(_FocusLeaderboardPeriod period, qint64 nowMicros);
}  // namespace _FocusStatsPanelState

bool _isCurrentChartBucket(const QDate &date, _FocusStatsRange range);
bool _isCurrentChartBucket(const QDate &date, _FocusStatsRange range, qint64 nowMicros);

// "day", "week", "month", "total".
QString focusLeaderboardPeriodText(_FocusLeaderboardPeriod period);

namespace _FocusStatsLabels {
QString formatDuration(qint64 seconds);
QString formatDays(int days);
QString formatSessions(qint64 n);
QString formatPomodoros(qint64 n);
QString formatChartMinutes(double minutes);
QString formatAxisMinutes(double x);
QString formatChartDate(const QDate &date, _FocusStatsRange range);
QString formatTooltipDate(const QDate &date, _FocusStatsRange range);
QString _monthSuffix();
QString formatRecordTime(const FocusTime &time);
QString focusRound(int round);
QString freeSession();
}  // namespace _FocusStatsLabels

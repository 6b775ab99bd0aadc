#include "focus/focus_stats_rules.h"

#include "generated/intl/s.h"
#include "platform/clock.h"
#include "settings/settings_manager.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <climits>
#include <cmath>

QDate focusLocalDate(qint64 micros)
{
    qint64 millis = micros / 1000;
    if (micros % 1000 < 0)
        millis -= 1;
    return QDateTime::fromMSecsSinceEpoch(millis).date();
}

QDate _weekStart(const QDate &day) { return day.addDays(1 - day.dayOfWeek()); }

QDate _monthStart(const QDate &day) { return QDate(day.year(), day.month(), 1); }

namespace {

qint64 startOfDayMicros(const QDate &day) { return day.startOfDay().toMSecsSinceEpoch() * 1000; }

// The local date of instants that come mostly in order (a list sorted by
// end): one zone lookup per day met instead of one per record.
class LocalDays {
public:
    QDate of(qint64 micros)
    {
        if (micros < m_start || micros >= m_end) {
            m_day = focusLocalDate(micros);
            m_start = startOfDayMicros(m_day);
            m_end = startOfDayMicros(m_day.addDays(1));
            if (micros < m_start || micros >= m_end) {  // a day the zone cannot bound: no caching
                m_start = 1;
                m_end = 0;
            }
        }
        return m_day;
    }

private:
    qint64 m_start = 1;
    qint64 m_end = 0;
    QDate m_day;
};

int clampToInt(qint64 n) { return int(std::clamp<qint64>(n, INT_MIN, INT_MAX)); }

// A double as a whole number, halves away from zero; NaN and huge values
// never reach the conversion.
qint64 roundHalfAway(double x)
{
    if (!std::isfinite(x))
        return 0;
    return std::llround(std::clamp(x, -1e15, 1e15));
}

// v with one decimal or none, ordinary rounding.
QString fixedText(double v, int decimals)
{
    if (decimals == 0)
        return QString::number(roundHalfAway(v));
    const qint64 tenths = roundHalfAway(v * 10);
    const qint64 whole = tenths / 10;
    const qint64 rest = std::abs(tenths % 10);
    const QString sign = tenths < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + QLatin1Char('.') + QString::number(rest);
}

QString monthDay(const QDate &date) { return QStringLiteral("%1/%2").arg(date.month()).arg(date.day()); }

QDate bucketKey(const QDate &day, _FocusStatsRange range)
{
    switch (range) {
    case _FocusStatsRange::week:
        return _weekStart(day);
    case _FocusStatsRange::month:
        return _monthStart(day);
    case _FocusStatsRange::day:
        break;
    }
    return day;
}

}  // namespace

_FocusStatsSummary _FocusStatsSummary::from(const QList<FocusSessionRecord> &records)
{
    return from(records, Clock::nowMicros());
}

_FocusStatsSummary _FocusStatsSummary::from(const QList<FocusSessionRecord> &records, qint64 nowMicros)
{
    _FocusStatsSummary s;
    const QDate today = focusLocalDate(nowMicros);
    const qint64 weekStart = startOfDayMicros(_weekStart(today));
    const qint64 todayStart = startOfDayMicros(today);
    const qint64 tomorrowStart = startOfDayMicros(today.addDays(1));
    for (const FocusSessionRecord &r : records) {
        s.totalSeconds += r.effectiveSeconds;
        s.totalPomodoros += r.pomodoroCount;
        if (r.endedAt.micros >= todayStart && r.endedAt.micros < tomorrowStart) {
            s.todaySeconds += r.effectiveSeconds;
            s.todayPomodoros += r.pomodoroCount;
        }
        if (r.endedAt.micros >= weekStart)
            s.weekSeconds += r.effectiveSeconds;
    }
    s.streakDays = _calculateStreak(records, nowMicros);
    return s;
}

int _FocusStatsSummary::_calculateStreak(const QList<FocusSessionRecord> &records)
{
    return _calculateStreak(records, Clock::nowMicros());
}

int _FocusStatsSummary::_calculateStreak(const QList<FocusSessionRecord> &records, qint64 nowMicros)
{
    if (records.isEmpty())
        return 0;
    QSet<QDate> days;
    QDate latest;
    LocalDays localDays;
    for (const FocusSessionRecord &r : records) {
        const QDate day = localDays.of(r.endedAt.micros);
        days.insert(day);
        if (!latest.isValid() || day > latest)
            latest = day;
    }
    const QDate today = focusLocalDate(nowMicros);
    QDate day = days.contains(today) ? today : latest;
    int count = 0;
    while (days.contains(day)) {
        ++count;
        day = day.addDays(-1);
    }
    return count;
}

namespace _FocusStatsPanelState {

QList<_FocusChartPoint> _buildChartPoints(const QList<FocusSessionRecord> &records, _FocusStatsRange range)
{
    return _buildChartPoints(records, range, Clock::nowMicros());
}

QList<_FocusChartPoint> _buildChartPoints(const QList<FocusSessionRecord> &records, _FocusStatsRange range,
                                          qint64 nowMicros)
{
    const QDate today = focusLocalDate(nowMicros);
    QList<QDate> starts;
    switch (range) {
    case _FocusStatsRange::day:
        for (int n = 6; n >= 0; --n)
            starts.append(today.addDays(-n));
        break;
    case _FocusStatsRange::week:
        for (int n = 7; n >= 0; --n)
            starts.append(_weekStart(today).addDays(-7 * n));
        break;
    case _FocusStatsRange::month:
        for (int n = 5; n >= 0; --n)
            starts.append(_monthStart(today).addMonths(-n));
        break;
    }
    struct Bucket {
        qint64 seconds = 0;
        qint64 sessions = 0;
        qint64 pomodoros = 0;
    };
    QList<Bucket> buckets(starts.size());
    LocalDays localDays;
    for (const FocusSessionRecord &r : records) {
        const qsizetype i = starts.indexOf(bucketKey(localDays.of(r.endedAt.micros), range));
        if (i < 0)
            continue;
        buckets[i].seconds += r.effectiveSeconds;
        buckets[i].sessions += 1;
        buckets[i].pomodoros += r.pomodoroCount;
    }
    QList<_FocusChartPoint> points;
    for (qsizetype i = 0; i < starts.size(); ++i)
        points.append({starts[i], double(buckets[i].seconds) / 60.0, buckets[i].sessions, buckets[i].pomodoros});
    return points;
}

std::optional<QString> _leaderboardDate(_FocusLeaderboardPeriod period)
{
    return _leaderboardDate(period, Clock::nowMicros());
}

std::optional<QString> _leaderboardDate(_FocusLeaderboardPeriod period, qint64 nowMicros)
{
    const QDate today = focusLocalDate(nowMicros);
    QDate date;
    switch (period) {
    case _FocusLeaderboardPeriod::day:
        date = today;
        break;
    case _FocusLeaderboardPeriod::week:
        date = _weekStart(today);
        break;
    case _FocusLeaderboardPeriod::month:
        date = _monthStart(today);
        break;
    case _FocusLeaderboardPeriod::all:
        return std::nullopt;
    }
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace _FocusStatsPanelState

bool _isCurrentChartBucket(const QDate &date, _FocusStatsRange range)
{
    return _isCurrentChartBucket(date, range, Clock::nowMicros());
}

bool _isCurrentChartBucket(const QDate &date, _FocusStatsRange range, qint64 nowMicros)
{
    return bucketKey(date, range) == bucketKey(focusLocalDate(nowMicros), range);
}

QString focusLeaderboardPeriodText(_FocusLeaderboardPeriod period)
{
    switch (period) {
    case _FocusLeaderboardPeriod::day:
        return QStringLiteral("day");
    case _FocusLeaderboardPeriod::week:
        return QStringLiteral("week");
    case _FocusLeaderboardPeriod::month:
        return QStringLiteral("month");
    case _FocusLeaderboardPeriod::all:
        break;
    }
    return QStringLiteral("total");
}

namespace _FocusStatsLabels {

QString formatDuration(qint64 seconds)
{
    seconds = std::clamp<qint64>(seconds, -(qint64(1) << 50), qint64(1) << 50);
    // Whole minutes, halves away from zero.
    const qint64 minutes = seconds >= 0 ? (seconds + 30) / 60 : -((30 - seconds) / 60);
    if (minutes < 60)
        return S::current().focusDurationMinutes(clampToInt(minutes));
    // Hours from whole minutes, in exact integer steps: tenths below 10 h.
    const QString hours = minutes < 600
                              ? QStringLiteral("%1.%2").arg((minutes + 3) / 6 / 10).arg((minutes + 3) / 6 % 10)
                              : QString::number((minutes + 30) / 60);
    return S::current().focusStatsDurationHours(hours);
}

QString formatDays(int days) { return S::current().focusStatsDays(days); }

QString formatSessions(qint64 n) { return S::current().focusStatsSessionCount(clampToInt(n)); }

QString formatPomodoros(qint64 n) { return S::current().focusPomodoroCount(clampToInt(n)); }

QString formatChartMinutes(double minutes) { return formatDuration(roundHalfAway(minutes * 60)); }

QString formatAxisMinutes(double x)
{
    if (!std::isfinite(x))
        x = 0;
    if (x < 60)
        return QString::number(roundHalfAway(x));
    const double hours = x / 60;
    return fixedText(hours, hours < 10 ? 1 : 0) + QLatin1Char('h');
}

QString formatChartDate(const QDate &date, _FocusStatsRange range)
{
    if (range == _FocusStatsRange::month)
        return QString::number(date.month()) + _monthSuffix();
    return monthDay(date);
}

QString formatTooltipDate(const QDate &date, _FocusStatsRange range)
{
    switch (range) {
    case _FocusStatsRange::week:
        return monthDay(date) + QStringLiteral(" - ") + monthDay(date.addDays(6));
    case _FocusStatsRange::month:
        return QStringLiteral("%1/%2").arg(date.year()).arg(date.month());
    case _FocusStatsRange::day:
        break;
    }
    return monthDay(date);
}

QString _monthSuffix()
{
    const QString language = SettingsManager::getLanguage().languageCode;
    return language == QLatin1String("zh") || language == QLatin1String("ja") ? QStringLiteral("月") : QString();
}

QString formatRecordTime(const FocusTime &time)
{
    qint64 millis = time.micros / 1000;
    if (time.micros % 1000 < 0)
        millis -= 1;
    const QLocale locale(SettingsManager::getLanguage().localeName());
    return locale.toString(QDateTime::fromMSecsSinceEpoch(millis), QStringLiteral("M/d HH:mm"));
}

QString focusRound(int round)
{
    return round > 1 ? S::current().focusStatsRoundNumber(round) : S::current().focusStatsRoundFirst();
}

QString freeSession() { return S::current().focusStatsFreeSession(); }

}  // namespace _FocusStatsLabels

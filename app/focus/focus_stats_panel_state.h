#pragma once
// The statistics page's live state, without widgets: which chart range and
// leaderboard period are chosen, the one load of the records per opening and
// the leaderboard request of the chosen period.
//
// Loading first runs a sync (plain, not forced), so the records shown include
// what the server had; the leaderboard request finds that sync running and
// asks at once. A leaderboard reply for a request that has been replaced (a
// period change, a retry) is dropped, so the board never shows a stale period.
#include "focus/focus_cloud_sync_manager.h"
#include "focus/focus_stats_rules.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace _FocusStatsPanelState {

// Runs the sync and waits for it, then the current user's records.
QFuture<QList<FocusSessionRecord>> _loadRecords();
// Runs the sync and waits for it, then the period's leaderboard (none when
// none was received).
QFuture<std::optional<FocusLeaderboardResult>> _loadLeaderboard(_FocusLeaderboardPeriod period);

// The leaderboard as the page shows it.
struct Leaderboard {
    enum class Status { pending, failed, ready };
    Status status = Status::pending;
    FocusLeaderboardResult result;  // when ready
};

// The loaders are the real ones unless a test hands its own.
struct StateLoaders {
    std::function<QFuture<QList<FocusSessionRecord>>()> records = _loadRecords;
    std::function<QFuture<std::optional<FocusLeaderboardResult>>(_FocusLeaderboardPeriod)> leaderboard =
        _loadLeaderboard;
};

class State : public QObject {
    Q_OBJECT
public:
    using Loaders = StateLoaders;
    explicit State(QObject *parent = nullptr, Loaders loaders = Loaders());

    _FocusStatsRange _range = _FocusStatsRange::day;
    _FocusLeaderboardPeriod _leaderboardPeriod = _FocusLeaderboardPeriod::day;

    // Starts the records load, then the leaderboard's; a second call does nothing.
    void start();
    bool started() const { return m_started; }

    bool recordsLoaded() const { return m_recordsLoaded; }
    const QList<FocusSessionRecord> &records() const { return m_records; }
    const Leaderboard &leaderboard() const { return m_leaderboard; }
    // Counts every change of the leaderboard (a new request, its answer):
    // what is drawn of it is built again only when this moves.
    quint64 leaderboardRevision() const { return m_boardRevision; }
    // The pending or finished leaderboard request (none before start).
    std::optional<QFuture<std::optional<FocusLeaderboardResult>>> _leaderboardFuture() const { return m_future; }

    // A press on a range segment: sets the range (nothing is reloaded).
    void selectRange(_FocusStatsRange range);
    // A press on a period segment: a new request of that period. The period
    // already chosen changes nothing.
    void selectPeriod(_FocusLeaderboardPeriod period);
    // The retry button: the chosen period again.
    void retryLeaderboard();

    // Runs then(records) once the records have loaded (at once when they have).
    void whenRecordsLoaded(std::function<void(const QList<FocusSessionRecord> &)> then);
    // The signed-in user's own entry from the current request: waits for it
    // at most timeoutMs (on the Timers seam); none when it fails, comes later,
    // has none, or there is no request.
    void ownEntry(int timeoutMs, std::function<void(std::optional<FocusLeaderboardEntry>)> done);

Q_SIGNALS:
    // Something shown changed: show the panel again.
    void changed();

private:
    void loadLeaderboard();

    Loaders m_loaders;
    bool m_started = false;
    bool m_recordsLoaded = false;
    QList<FocusSessionRecord> m_records;
    QList<std::function<void(const QList<FocusSessionRecord> &)>> m_recordWaiters;
    Leaderboard m_leaderboard;
    std::optional<QFuture<std::optional<FocusLeaderboardResult>>> m_future;
    quint64 m_generation = 0;
    quint64 m_boardRevision = 0;
};

}  // namespace _FocusStatsPanelState

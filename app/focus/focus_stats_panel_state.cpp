#include "focus/focus_stats_panel_state.h"

#include "focus/focus_stats_manager.h"
#include "platform/timers.h"
#include "user/user_manager.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>

#include <memory>

namespace {

// Calls done on the UI loop once future has finished; nothing when context
// has gone by then.
template <typename T, typename F>
void whenDone(const QFuture<T> &future, QObject *context, F done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, watcher, [watcher, done]() mutable {
        watcher->deleteLater();
        done(watcher->future());
    });
    watcher->setFuture(future);
}

template <typename T>
T resultOr(const QFuture<T> &future, T fallback)
{
    if (future.isCanceled() || future.resultCount() < 1)
        return fallback;
    try {
        return future.result();
    } catch (...) {
        return fallback;
    }
}

}  // namespace

namespace _FocusStatsPanelState {

QFuture<QList<FocusSessionRecord>> _loadRecords()
{
    auto promise = std::make_shared<QPromise<QList<FocusSessionRecord>>>();
    promise->start();
    whenDone(FocusCloudSyncManager::sync(false), QCoreApplication::instance(), [promise](const QFuture<void> &) {
        promise->addResult(resultOr(FocusStatsManager::loadRecords(), QList<FocusSessionRecord>()));
        promise->finish();
    });
    return promise->future();
}

QFuture<std::optional<FocusLeaderboardResult>> _loadLeaderboard(_FocusLeaderboardPeriod period)
{
    using Result = std::optional<FocusLeaderboardResult>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    whenDone(FocusCloudSyncManager::sync(false), QCoreApplication::instance(), [promise, period](const QFuture<void> &) {
        whenDone(FocusCloudSyncManager::fetchLeaderboard(_leaderboardDate(period), focusLeaderboardPeriodText(period)),
                 QCoreApplication::instance(), [promise](const QFuture<Result> &board) {
                     promise->addResult(resultOr(board, Result()));
                     promise->finish();
                 });
    });
    return promise->future();
}

State::State(QObject *parent, Loaders loaders) : QObject(parent), m_loaders(std::move(loaders)) {}

void State::start()
{
    if (m_started)
        return;
    m_started = true;
    whenDone(m_loaders.records(), this, [this](const QFuture<QList<FocusSessionRecord>> &future) {
        m_records = resultOr(future, QList<FocusSessionRecord>());
        m_recordsLoaded = true;
        const auto waiters = std::exchange(m_recordWaiters, {});
        Q_EMIT changed();
        for (const auto &then : waiters)
            then(m_records);
    });
    loadLeaderboard();
}

void State::loadLeaderboard()
{
    const quint64 generation = ++m_generation;
    m_leaderboard = Leaderboard();
    ++m_boardRevision;
    m_future = m_loaders.leaderboard(_leaderboardPeriod);
    whenDone(*m_future, this, [this, generation](const QFuture<std::optional<FocusLeaderboardResult>> &future) {
        if (generation != m_generation)
            return;  // replaced by a newer request
        const std::optional<FocusLeaderboardResult> result = resultOr(future, std::optional<FocusLeaderboardResult>());
        m_leaderboard.status = result ? Leaderboard::Status::ready : Leaderboard::Status::failed;
        if (result)
            m_leaderboard.result = *result;
        ++m_boardRevision;
        Q_EMIT changed();
    });
}

void State::selectRange(_FocusStatsRange range)
{
    if (range == _range)
        return;
    _range = range;
    Q_EMIT changed();
}

void State::selectPeriod(_FocusLeaderboardPeriod period)
{
    if (period == _leaderboardPeriod)
        return;
    _leaderboardPeriod = period;
    loadLeaderboard();
    Q_EMIT changed();
}

void State::retryLeaderboard()
{
    loadLeaderboard();
    Q_EMIT changed();
}

void State::whenRecordsLoaded(std::function<void(const QList<FocusSessionRecord> &)> then)
{
    if (m_recordsLoaded)
        then(m_records);
    else
        m_recordWaiters.append(std::move(then));
}

void State::ownEntry(int timeoutMs, std::function<void(std::optional<FocusLeaderboardEntry>)> done)
{
    if (!m_future) {
        done(std::nullopt);
        return;
    }
    // Whichever comes first, the reply or the time limit, answers.
    auto answer = std::make_shared<std::function<void(std::optional<FocusLeaderboardEntry>)>>(std::move(done));
    auto once = [answer](std::optional<FocusLeaderboardEntry> entry) {
        if (auto f = std::exchange(*answer, nullptr))
            f(std::move(entry));
    };
    whenDone(*m_future, this, [once](const QFuture<std::optional<FocusLeaderboardResult>> &future) {
        const auto result = resultOr(future, std::optional<FocusLeaderboardResult>());
        once(result ? result->self : std::nullopt);
    });
    Timers::singleShot(timeoutMs, this, [once] { once(std::nullopt); });
}

}  // namespace _FocusStatsPanelState

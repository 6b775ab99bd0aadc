#include "focus/focus_stats_manager.h"

#include "settings/json_file_store.h"
#include "settings/settings_manager.h"
#include "user/user_manager.h"
#include "utils/limited_json.h"

#include <QDebug>
#include <QHash>
#include <QPromise>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

void log(const QString &text) { qDebug().noquote() << text; }

QFuture<void> doneFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// Record and merge, one after the other: each starts when the one before
// has written.
struct OperationQueue {
    std::deque<std::function<void()>> waiting;
    bool running = false;
};
OperationQueue &queue()
{
    static OperationQueue q;
    return q;
}

void runNext()
{
    OperationQueue &q = queue();
    if (q.waiting.empty()) {
        q.running = false;
        return;
    }
    q.running = true;
    std::function<void()> op = std::move(q.waiting.front());
    q.waiting.pop_front();
    op();
}

QFuture<void> enqueue(std::function<QFuture<void>()> operation)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    queue().waiting.push_back([promise, operation = std::move(operation)] {
        whenFinished(operation(), [promise](std::optional<QString> error) {
            if (error)
                promise->setException(SettingsWriteError(*error));
            promise->finish();
            runNext();
        });
    });
    if (!queue().running)
        runNext();
    return result;
}

QFuture<void> writeList(const QString &key, const QList<FocusSessionRecord> &records)
{
    return SettingsManager::setLocalOnlyItem(key, Json(FocusStatsManager::encodeList(records)));
}

}  // namespace

QString FocusStatsManager::storageKeyFor(qint64 userId)
{
    if (userId < 1)
        return QStringLiteral("focus_stats_records_guest");
    return QStringLiteral("focus_stats_records_user_") + QString::number(userId);
}

QString FocusStatsManager::_storageKey() { return storageKeyFor(UserManager::_userInfo.id); }

QList<FocusSessionRecord> FocusStatsManager::decodeItem(const Json &item, QString *error)
{
    QList<FocusSessionRecord> records;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QList<FocusSessionRecord>();
    };
    if (item.is_null())
        return records;
    if (!item.is_string())
        return fail(QStringLiteral("the stored list is not a text"));
    const std::string &text = item.get_ref<const std::string &>();
    if (text.empty())
        return records;
    JsonParseError parseError;
    const std::optional<Json> list = parseLimitedJson(text, &parseError);
    if (!list)
        return fail(parseError.message.isEmpty() ? QStringLiteral("the stored list is not JSON") : parseError.message);
    if (!list->is_array())
        return fail(QStringLiteral("the stored list is not an array"));
    for (const Json &element : *list)
        if (element.is_object())
            records.append(FocusSessionRecord::fromJson(element));
    return records;
}

std::string FocusStatsManager::encodeList(const QList<FocusSessionRecord> &records)
{
    Json array = Json::array();
    const qsizetype n = std::min<qsizetype>(records.size(), kFocusMaxStoredRecords);
    for (qsizetype i = 0; i < n; ++i)
        array.push_back(records[i].toJson());
    return array.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void FocusStatsManager::sortLatestFirst(QList<FocusSessionRecord> &records)
{
    std::stable_sort(records.begin(), records.end(), [](const FocusSessionRecord &a, const FocusSessionRecord &b) {
        return a.endedAt.micros > b.endedAt.micros;
    });
}

QList<FocusSessionRecord> FocusStatsManager::loadRecordsNow(const QString &storageKey)
{
    QString error;
    QList<FocusSessionRecord> all = decodeItem(SettingsManager::getItem(storageKey), &error);
    if (!error.isEmpty())
        log(QStringLiteral("Failed to load focus stats: ") + error);
    QList<FocusSessionRecord> counted;
    counted.reserve(all.size());
    for (FocusSessionRecord &r : all)
        if (r.effectiveSeconds > 0)
            counted.append(std::move(r));
    sortLatestFirst(counted);
    return counted;
}

QFuture<QList<FocusSessionRecord>> FocusStatsManager::loadRecords()
{
    QPromise<QList<FocusSessionRecord>> promise;
    promise.start();
    promise.addResult(loadRecordsNow(_storageKey()));
    promise.finish();
    return promise.future();
}

QFuture<void> FocusStatsManager::recordCompletedFocus(const FocusRound &round)
{
    const int effective = focusEffectiveSeconds(round.durationSeconds);
    if (effective == 0)
        return doneFuture();
    const QString key = _storageKey();
    return enqueue([round, effective, key] {
        QList<FocusSessionRecord> records = loadRecordsNow(key);
        const FocusTime endedAt{round.endedAt, false};
        records.prepend(FocusSessionRecord(focusRecordId(round.timerMode, endedAt, round.round),
                                           FocusTime{round.startedAt, false}, endedAt, round.durationSeconds,
                                           round.plannedSeconds, effective, focusPomodoros(effective), round.round,
                                           round.loopEnabled, round.timerMode));
        return writeList(key, records);
    });
}

QList<FocusSessionRecord> FocusStatsManager::merged(const QList<FocusSessionRecord> &local,
                                                     const QList<FocusSessionRecord> &incoming)
{
    QList<FocusSessionRecord> slots;
    QHash<QString, qsizetype> index;
    for (const FocusSessionRecord &r : local) {
        const auto it = index.constFind(r.id);
        if (it != index.constEnd()) {
            slots[*it] = r;  // the later one of a shared id stays, in the first one's slot
        } else {
            index.insert(r.id, slots.size());
            slots.append(r);
        }
    }
    for (const FocusSessionRecord &r : incoming) {
        if (r.effectiveSeconds <= 0)
            continue;
        const auto it = index.constFind(r.id);
        if (it == index.constEnd()) {
            index.insert(r.id, slots.size());
            slots.append(r);
            continue;
        }
        FocusSessionRecord &current = slots[*it];
        if (current.endedAt.micros < r.endedAt.micros || r.effectiveSeconds >= current.effectiveSeconds)
            current = r;
    }
    sortLatestFirst(slots);
    return slots;
}

QFuture<void> FocusStatsManager::mergeRecordsInto(const QList<FocusSessionRecord> &records, const QString &storageKey)
{
    if (records.isEmpty())
        return doneFuture();
    return enqueue([records, storageKey] { return writeList(storageKey, merged(loadRecordsNow(storageKey), records)); });
}

QFuture<void> FocusStatsManager::mergeRecords(const QList<FocusSessionRecord> &records)
{
    return mergeRecordsInto(records, _storageKey());
}

void FocusStatsManager::resetForTests()
{
    queue().waiting.clear();
    queue().running = false;
}

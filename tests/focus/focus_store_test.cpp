// The store of focus records in the real settings store: recording, loading
// with its repairs, the merge rule, the cap, the per-user keys and one queue
// for record and merge.
#include "focus_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kGuest = QStringLiteral("focus_stats_records_guest");

FocusRound round(int duration, qint64 endedAt, int number = 1, FocusTimerMode mode = FocusTimerMode::timed)
{
    return FocusRound{.durationSeconds = duration,
                      .endedAt = endedAt,
                      .loopEnabled = number > 1,
                      .plannedSeconds = duration,
                      .round = number,
                      .startedAt = endedAt - qint64(duration) * 1000000,
                      .timerMode = mode};
}

// planned marks where a record came from in the merge cases.
FocusSessionRecord record(const QString &id, qint64 endedAt, int effective, int planned = 0)
{
    return FocusSessionRecord(id, FocusTime{endedAt - qint64(effective) * 1000000, false}, FocusTime{endedAt, false},
                              effective, planned, effective, focusPomodoros(effective), 1, false,
                              FocusTimerMode::timed);
}

// A stored item: the JSON text of these records' stored forms.
Json itemOf(const QList<FocusSessionRecord> &records) { return Json(FocusStatsManager::encodeList(records)); }

}  // namespace

using FocusStoreTest = FocusTest;

TEST_F(FocusStoreTest, RecordingKeepsThresholdsAndWritesTheListAsText)
{
    startStore();
    const qint64 end = localMicros(2026, 12, 17, 9, 0);
    const std::tuple<int, int, int> rows[] = {{299, 0, 0}, {300, 300, 0}, {1500, 1500, 1}, {2999, 2999, 1}, {3000, 3000, 2}};
    int stored = 0;
    for (const auto &[duration, effective, pomodoros] : rows) {
        SCOPED_TRACE(duration);
        EXPECT_EQ(awaitWrite(FocusStatsManager::recordCompletedFocus(round(duration, end + duration))), "");
        const Json list = storedList(kGuest);
        if (effective == 0) {
            EXPECT_TRUE(storedItem(kGuest).is_null());  // nothing loaded or written
            continue;
        }
        ++stored;
        ASSERT_EQ(list.size(), std::size_t(stored));
        EXPECT_EQ(list[0]["effectiveSeconds"], effective);
        EXPECT_EQ(list[0]["pomodoroCount"], pomodoros);
        EXPECT_EQ(list[0]["id"], "focus_" + std::to_string((end + duration) / 1000) + "_1");
    }
    // Stored as one JSON text, each record in the stored form's key order.
    ASSERT_TRUE(storedItem(kGuest).is_string());
    std::vector<std::string> keys;
    const Json first = storedList(kGuest)[0];
    for (const auto &[key, value] : first.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "startedAt", "endedAt", "durationSeconds", "plannedSeconds",
                                              "effectiveSeconds", "pomodoroCount", "round", "loopEnabled", "timerMode"}));
}

TEST_F(FocusStoreTest, NewRoundGoesToTheHeadAndTheListIsCut)
{
    QList<FocusSessionRecord> full;
    const qint64 base = localMicros(2026, 12, 1);
    for (int i = 0; i < kFocusMaxStoredRecords; ++i)
        full.append(record(QStringLiteral("r%1").arg(i), base - qint64(i) * 60000000, 600));
    startStore(Json{{kGuest.toStdString(), itemOf(full)}});

    // Ends earlier than every stored one, still first.
    const qint64 early = localMicros(2020, 1, 1);
    EXPECT_EQ(awaitWrite(FocusStatsManager::recordCompletedFocus(round(1500, early, 2, FocusTimerMode::free))), "");
    const Json list = storedList(kGuest);
    ASSERT_EQ(list.size(), std::size_t(kFocusMaxStoredRecords));
    EXPECT_EQ(list[0]["id"], "focus_free_" + std::to_string(early / 1000) + "_2");
    EXPECT_EQ(list[0]["timerMode"], "free");
    EXPECT_EQ(list[0]["loopEnabled"], true);
    EXPECT_EQ(list[1]["id"], "r0");
    EXPECT_EQ(list.back()["id"], "r1998");  // the oldest went
    // The next load sorts by end again.
    EXPECT_EQ(loadNow().last().id, "focus_free_" + QString::number(early / 1000) + "_2");
}

TEST_F(FocusStoreTest, LoadingRepairsOrSkipsWhatItCannotRead)
{
    struct Case {
        const char *name;
        Json item;
        QStringList ids;
        bool logs;
    };
    const Case cases[] = {
        {"absent", nullptr, {}, false},
        {"empty text", "", {}, false},
        {"not a text", Json::array(), {}, true},
        {"a number", 5, {}, true},
        {"not JSON", "<html>", {}, true},
        {"an object", R"({"a":1})", {}, true},
        {"too deep", std::string(200, '[') + std::string(200, ']'), {}, true},
        {"elements that are not objects are skipped, zero and negative counted time left out, latest first",
         R"([1,"x",null,{"id":"old","endedAt":"2026-12-09T10:00:00","durationSeconds":600},)"
         R"({"id":"zero","endedAt":"2026-12-10T10:00:00","durationSeconds":600,"effectiveSeconds":0},)"
         R"({"id":"neg","endedAt":"2026-12-10T10:00:00","effectiveSeconds":-5},)"
         R"({"id":"new","endedAt":"2026-12-11T10:00:00Z","durationSeconds":300}])",
         {"new", "old"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsManager::reset();
        JsonFileStore::resetAll();
        lines().clear();
        startStore(c.item.is_null() ? Json::object() : Json{{kGuest.toStdString(), c.item}});
        EXPECT_EQ(ids(loadNow()), c.ids);
        EXPECT_EQ(logged("Failed to load focus stats: "), c.logs) << lines().join('\n').toStdString();
    }
}

TEST_F(FocusStoreTest, MergeRule)
{
    const qint64 t = localMicros(2026, 12, 10);
    const qint64 later = t + 60000000, earlier = t - 60000000;
    enum { L = 1, R = 2 };  // local, remote
    struct Case {
        const char *name;
        QList<FocusSessionRecord> local, incoming;
        QList<std::tuple<QString, int, int>> expected;  // id, effective, origin; latest first
    };
    const Case cases[] = {
        {"same end, equal effective: the server's replaces", {record("a", t, 600, L)}, {record("a", t, 600, R)},
         {{"a", 600, R}}},
        {"same end, local has more: local stays", {record("a", t, 900, L)}, {record("a", t, 600, R)}, {{"a", 900, L}}},
        {"server ended later: replaces even with less", {record("a", t, 900, L)}, {record("a", later, 600, R)},
         {{"a", 600, R}}},
        {"server ended earlier with more: replaces", {record("a", t, 600, L)}, {record("a", earlier, 900, R)},
         {{"a", 900, R}}},
        {"local ended later and has more: stays", {record("a", t, 900, L)}, {record("a", earlier, 600, R)},
         {{"a", 900, L}}},
        {"no counted time: ignored", {record("a", t, 600, L)}, {record("a", later, 0, R), record("b", t, 0, R)},
         {{"a", 600, L}}},
        {"new ids added, unmentioned local ones kept", {record("a", t, 600, L)}, {record("b", later, 300, R)},
         {{"b", 300, R}, {"a", 600, L}}},
        {"of local twins the later in order stays", {record("a", later, 600, L), record("a", t, 700, 3)}, {},
         {{"a", 700, 3}}},
        {"incoming twins: the second against the first", {}, {record("a", t, 600, R), record("a", t, 500, 4)},
         {{"a", 600, R}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::tuple<QString, int, int>> got;
        for (const FocusSessionRecord &r : FocusStatsManager::merged(c.local, c.incoming))
            got.append({r.id, r.effectiveSeconds, r.plannedSeconds});
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(FocusStoreTest, MergeWritesSortedAndCutAndNothingForAnEmptyList)
{
    // A stored text that a write would change: unsorted, with a record of no counted time.
    const qint64 t = localMicros(2026, 12, 10);
    const Json item = itemOf({record("a", t, 600), record("b", t + 1000000, 600), record("z", t, 0)});
    startStore(Json{{kGuest.toStdString(), item}});
    EXPECT_EQ(awaitWrite(FocusStatsManager::mergeRecords({})), "");
    EXPECT_EQ(storedItem(kGuest), item);

    QList<FocusSessionRecord> incoming;
    for (int i = 0; i < kFocusMaxStoredRecords; ++i)
        incoming.append(record(QStringLiteral("s%1").arg(i), t - qint64(i + 1) * 1000000, 300));
    EXPECT_EQ(awaitWrite(FocusStatsManager::mergeRecords(incoming)), "");
    const Json list = storedList(kGuest);
    ASSERT_EQ(list.size(), std::size_t(kFocusMaxStoredRecords));
    EXPECT_EQ(list[0]["id"], "b");
    EXPECT_EQ(list[1]["id"], "a");
    EXPECT_EQ(list[2]["id"], "s0");
    EXPECT_EQ(list.back()["id"], "s1997");
}

TEST_F(FocusStoreTest, GuestAndEachUserHaveTheirOwnList)
{
    startStore();
    const qint64 t = localMicros(2026, 12, 10);
    EXPECT_EQ(FocusStatsManager::_storageKey(), kGuest);
    EXPECT_EQ(awaitWrite(FocusStatsManager::recordCompletedFocus(round(600, t))), "");
    signIn(42);
    EXPECT_EQ(FocusStatsManager::_storageKey(), "focus_stats_records_user_42");
    EXPECT_TRUE(loadNow().isEmpty());
    EXPECT_EQ(awaitWrite(FocusStatsManager::recordCompletedFocus(round(900, t + 5000000))), "");
    EXPECT_EQ(awaitWrite(FocusStatsManager::mergeRecords({record("srv", t, 300)})), "");
    EXPECT_EQ(ids(loadNow()), (QStringList{"focus_" + QString::number((t + 5000000) / 1000) + "_1", "srv"}));
    UserManager::_userInfo.id = 0;
    EXPECT_EQ(ids(loadNow()), QStringList{"focus_" + QString::number(t / 1000) + "_1"});
    EXPECT_EQ(storedList(kGuest).size(), 1u);
}

TEST_F(FocusStoreTest, RecordAndMergeRunInTurnWithTheKeyOfTheirStart)
{
    startStore();
    signIn(7);
    const qint64 t = localMicros(2026, 12, 10);
    // Neither is awaited before the next starts; the user signs out in between.
    const QFuture<void> merge = FocusStatsManager::mergeRecords({record("srv", t, 600)});
    const QFuture<void> recorded = FocusStatsManager::recordCompletedFocus(round(1500, t + 1000000));
    UserManager::_userInfo.id = 0;
    const QFuture<void> guest = FocusStatsManager::recordCompletedFocus(round(300, t + 2000000));
    EXPECT_EQ(awaitWrite(merge), "");
    EXPECT_EQ(awaitWrite(recorded), "");
    EXPECT_EQ(awaitWrite(guest), "");
    EXPECT_EQ(storedList(kGuest).size(), 1u);
    signIn(7);
    EXPECT_EQ(ids(loadNow()), (QStringList{"focus_" + QString::number((t + 1000000) / 1000) + "_1", "srv"}));
}

TEST_F(FocusStoreTest, FailedWriteFailsTheFutureAndTheQueueGoesOn)
{
    startStore();
    const qint64 t = localMicros(2026, 12, 10);
    int faults = 1;
    JsonFileStore::setWriteFault([&](const QString &) { return faults-- > 0 ? QStringLiteral("disk full") : QString(); });
    const QFuture<void> failed = FocusStatsManager::recordCompletedFocus(round(600, t));
    const QFuture<void> next = FocusStatsManager::mergeRecords({record("srv", t - 1000000, 600)});
    EXPECT_FALSE(awaitWrite(failed).isEmpty());
    EXPECT_EQ(awaitWrite(next), "");
    JsonFileStore::setWriteFault({});
    EXPECT_EQ(storedList(kGuest).size(), 2u);  // the next write carries the list as memory holds it
}

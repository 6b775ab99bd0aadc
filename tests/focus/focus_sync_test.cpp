// The cloud sync and the leaderboard against the loopback API server: wire
// forms, the success test, the retry and deadline, the mark, user switches
// and unreadable replies.
#include "focus_fixture.h"

#include "stat/stat_manager.h"

#include <gtest/gtest.h>

namespace {

const std::string kSync = "/v1/tavlen/focus/sync";
const std::string kBoard = "/v1/tavlen/focus/leaderboard";
const QString kUserList = QStringLiteral("focus_stats_records_user_7");
const QString kMark = QStringLiteral("focus_stats_cloud_last_sync_at_user_7");

FakeApiServer::Reply reply(const std::string &body, const std::string &contentType = "application/json")
{
    FakeApiServer::Reply r(200, body);
    r.contentType = contentType;
    return r;
}

}  // namespace

class FocusSyncTest : public FocusTest {
protected:
    void SetUp() override
    {
        FocusTest::SetUp();
        StatManager::_platform = PlatformType::windows;
        StatManager::_appVersion = QStringLiteral("1.2.3");
        StatManager::_deviceId = QStringLiteral("dev-1");
    }
    // A signed-in user 7 whose list holds one record and whose mark is "m0".
    void startSignedIn()
    {
        const FocusSessionRecord r(QStringLiteral("local-1"), FocusTime{localMicros(2026, 12, 16, 9, 0), false},
                                   FocusTime{localMicros(2026, 12, 16, 9, 25), false}, 1500, 1500, 1500, 1, 1, false,
                                   FocusTimerMode::timed);
        startStore(Json{{kUserList.toStdString(), FocusStatsManager::encodeList({r})}, {kMark.toStdString(), "m0"}});
        signIn(7);
    }
    void finish(const QFuture<void> &future) { EXPECT_TRUE(drive([&] { return future.isFinished(); })); }
    void sync(bool force = false) { finish(FocusCloudSyncManager::sync(force)); }
    std::optional<FocusLeaderboardResult> board(const std::optional<QString> &date, const QString &period)
    {
        return await(FocusCloudSyncManager::fetchLeaderboard(date, period));
    }
};

TEST_F(FocusSyncTest, SignedOutOrWithoutAUsableTokenNothingIsSynced)
{
    startStore();
    const std::pair<qint64, QString> users[] = {
        {0, QStringLiteral("tok-1")}, {7, QString()}, {7, QStringLiteral("tok\r\nX-Evil: 1")}, {7, QStringLiteral("t\x01")}};
    for (const auto &[id, token] : users) {
        signIn(id, token);
        lines().clear();
        const QFuture<void> done = FocusCloudSyncManager::sync(true);
        EXPECT_TRUE(done.isFinished());
        EXPECT_FALSE(FocusCloudSyncManager::_syncing);
        EXPECT_TRUE(lines().isEmpty());
        // The leaderboard still asks, without the header.
        server->script("GET", kBoard, {reply(R"({"errcode":0,"items":[]})")});
        EXPECT_TRUE(board(std::nullopt, "day"));
    }
    EXPECT_TRUE(server->requestsTo(kSync).empty());
    ASSERT_EQ(server->requestsTo(kBoard).size(), 4u);
    for (const auto &request : server->requestsTo(kBoard))
        EXPECT_FALSE(request.hasHeader("authorization"));
}

TEST_F(FocusSyncTest, RequestCarriesMarkAndEveryRecordInOrder)
{
    startSignedIn();
    server->script("POST", kSync, {reply(R"({"errcode":0})")});
    sync();
    sync(true);
    const auto requests = server->requestsTo(kSync);
    ASSERT_EQ(requests.size(), 2u);
    const auto &first = requests[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.header("authorization"), "tok-1");
    EXPECT_EQ(first.header("content-type"), "application/json");
    EXPECT_EQ(first.body,
              R"({"since_updated_at":"m0","records":[{"id":"local-1","client_record_id":"local-1",)"
              R"("started_at":"2026-12-16T09:00:00.000","ended_at":"2026-12-16T09:25:00.000","duration_seconds":1500,)"
              R"("planned_seconds":1500,"effective_seconds":1500,"pomodoro_count":1,"round":1,"loop_enabled":false,)"
              R"("platform":1,"device_id":"dev-1","app_version":"1.2.3"}]})");
    // Forced: the mark is sent empty (and stays stored).
    EXPECT_EQ(Json::parse(requests[1].body)["since_updated_at"], "");
    EXPECT_EQ(storedItem(kMark), "m0");
}

TEST_F(FocusSyncTest, SuccessNeedsTheNumberZeroAsErrcode)
{
    struct Case {
        const char *name;
        FakeApiServer::Reply reply;
        bool merged;
        const char *log;
    };
    const std::string good = R"("records":[{"client_record_id":"srv-1","ended_at":"2026-12-15T10:00:00Z","duration_seconds":600}],"server_time":"m1")";
    const Case cases[] = {
        {"errcode 0", reply("{\"errcode\":0," + good + "}"), true, nullptr},
        {"errcode 0.0", reply("{\"errcode\":0.0," + good + "}"), true, nullptr},
        {"no errcode", reply("{" + good + "}"), false, "Focus sync failed: {\"records\""},
        {"errcode 1", reply("{\"errcode\":1," + good + "}"), false, "Focus sync failed: "},
        {"errcode text", reply("{\"errcode\":\"0\"," + good + "}"), false, "Focus sync failed: "},
        {"an array", reply("[0]"), false, "Focus sync failed: [0]"},
        {"HTML", reply("<html>bad gateway</html>", "text/html"), false, "Focus sync failed silently: "},
        {"malformed UTF-8", reply("{\"errcode\":0,\"server_time\":\"\xff\xfe\"}"), false, "Focus sync failed silently: "},
        {"status 500", FakeApiServer::Reply(500), false, "Focus sync skipped: status=500"},
        {"status 503 twice", FakeApiServer::Reply(503), false, "Focus sync skipped: status=503"},
        {"connection dropped", FakeApiServer::Reply::dropped(), false, "Focus sync failed silently: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsManager::reset();
        JsonFileStore::resetAll();
        startSignedIn();
        lines().clear();
        server->clearRequests();
        server->script("POST", kSync, {c.reply});
        sync();
        EXPECT_FALSE(FocusCloudSyncManager::_syncing);
        EXPECT_EQ(loadNow().size(), c.merged ? 2 : 1);
        EXPECT_EQ(storedItem(kMark), c.merged ? "m1" : "m0");
        if (c.log)
            EXPECT_TRUE(logged(QString::fromUtf8(c.log))) << lines().join('\n').toStdString();
        else
            EXPECT_TRUE(lines().isEmpty()) << lines().join('\n').toStdString();
    }
}

TEST_F(FocusSyncTest, ReplyTextFollowsItsCharset)
{
    // "é" as Latin-1 is one byte; as the JSON default (UTF-8) it would be malformed.
    const std::string latin1Body = "{\"errcode\":0,\"server_time\":\"\xe9t\xe9\"}";
    const std::pair<std::string, const char *> cases[] = {
        {"application/json; charset=ISO-8859-1", "\xc3\xa9t\xc3\xa9"},
        {"text/plain", "\xc3\xa9t\xc3\xa9"},
        {"", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto &[contentType, mark] : cases) {
        SCOPED_TRACE(contentType);
        SettingsManager::reset();
        JsonFileStore::resetAll();
        startSignedIn();
        server->script("POST", kSync, {reply(latin1Body, contentType)});
        sync();
        EXPECT_EQ(storedItem(kMark), mark);
    }
}

TEST_F(FocusSyncTest, MarkIsWrittenOnlyFromAGoodReplyWithAServerTime)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"({"errcode":0,"server_time":"m1"})", "m1"},          // no records, still marked
        {R"({"errcode":0,"server_time":1765000000})", "1765000000"},
        {R"({"errcode":0,"server_time":""})", "m0"},
        {R"({"errcode":0,"server_time":null})", "m0"},
        {R"({"errcode":0,"records":{"a":1}})", "m0"},
    };
    for (const auto &[body, mark] : cases) {
        SCOPED_TRACE(body);
        SettingsManager::reset();
        JsonFileStore::resetAll();
        startSignedIn();
        server->script("POST", kSync, {reply(body)});
        sync();
        EXPECT_EQ(storedItem(kMark), mark);
        EXPECT_EQ(ids(loadNow()), QStringList{"local-1"});
    }
}

TEST_F(FocusSyncTest, RecordsFromTheServerAreMergedAndThoseWithoutAnEndSkipped)
{
    startSignedIn();
    server->script("POST", kSync, {reply(R"({"errcode":0,"server_time":"m1","records":[)"
                                         R"({"client_record_id":"focus_free_1_1","ended_at":"2026-12-16T10:00:00Z","duration_seconds":900},)"
                                         R"({"id":"local-1","ended_at":"2026-12-16T09:25:00","effective_seconds":1500,"duration_seconds":1500},)"
                                         R"({"id":"phantom","duration_seconds":900},7,)"
                                         R"({"id":"none","ended_at":"2026-12-16T11:00:00","duration_seconds":200}]})")});
    sync();
    const QList<FocusSessionRecord> records = loadNow();
    EXPECT_EQ(ids(records), (QStringList{"focus_free_1_1", "local-1"}));
    EXPECT_EQ(records[0].timerMode, FocusTimerMode::free);
    EXPECT_EQ(records[0].endedAt.toIsoText(), "2026-12-16T10:00:00.000Z");
    EXPECT_TRUE(logged("Focus sync: 1 records without a readable end time skipped"));
    EXPECT_EQ(storedItem(kMark), "m1");
}

TEST_F(FocusSyncTest, RetryAfter503AndTheDeadlineCoversBoth)
{
    startSignedIn();
    server->script("POST", kSync, {FakeApiServer::Reply(503), reply(R"({"errcode":0,"server_time":"m1"})")});
    sync();
    EXPECT_EQ(server->requestsTo(kSync).size(), 2u);
    EXPECT_EQ(storedItem(kMark), "m1");
    EXPECT_NE(std::find(timers->requestedDelays.begin(), timers->requestedDelays.end(), 500), timers->requestedDelays.end());

    // Silence: the 12 s limit ends it, whatever the retry did.
    server->clearRequests();
    server->script("POST", kSync, {FakeApiServer::Reply::hang()});
    lines().clear();
    const QFuture<void> done = FocusCloudSyncManager::sync();
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_TRUE(FocusCloudSyncManager::_syncing);
    timers->advance(FocusCloudSyncManager::kSyncTimeLimitMs - 1);
    EXPECT_TRUE(FocusCloudSyncManager::_syncing);
    timers->advance(1);
    EXPECT_TRUE(TestSupport::waitFor([&] { return done.isFinished(); }));
    EXPECT_FALSE(FocusCloudSyncManager::_syncing);
    EXPECT_TRUE(logged("Focus sync failed silently: "));
    EXPECT_EQ(storedItem(kMark), "m1");
    server->stop();
}

TEST_F(FocusSyncTest, OneSyncAtATimeAndAForcedOneWaitsItsTurn)
{
    startSignedIn();
    server->script("POST", kSync, {reply(R"({"errcode":0,"server_time":"m1"})")});
    const QFuture<void> first = FocusCloudSyncManager::sync();
    EXPECT_TRUE(FocusCloudSyncManager::sync().isFinished());  // dropped
    EXPECT_EQ(server->requests().size(), 0u);
    sync(true);                                                 // returns at once, runs after the first
    finish(first);
    ASSERT_TRUE(TestSupport::waitFor([&] { return server->requestsTo(kSync).size() == 2 && !FocusCloudSyncManager::_syncing; }));
    const auto requests = server->requestsTo(kSync);
    EXPECT_EQ(Json::parse(requests[0].body)["since_updated_at"], "m0");
    EXPECT_EQ(Json::parse(requests[1].body)["since_updated_at"], "");
}

TEST_F(FocusSyncTest, AReplyForAUserWhoLeftIsDropped)
{
    startSignedIn();
    server->script("POST", kSync, {reply(R"({"errcode":0,"server_time":"m1","records":[{"id":"srv","ended_at":"2026-12-16T10:00:00","duration_seconds":900}]})")});
    const QFuture<void> done = FocusCloudSyncManager::sync();
    signIn(8, QStringLiteral("tok-2"));
    finish(done);
    EXPECT_EQ(server->requestsTo(kSync).size(), 1u);
    EXPECT_TRUE(loadNow().isEmpty());
    EXPECT_TRUE(storedItem(QStringLiteral("focus_stats_records_user_8")).is_null());
    EXPECT_TRUE(storedItem(QStringLiteral("focus_stats_cloud_last_sync_at_user_8")).is_null());
    signIn(7);
    EXPECT_EQ(ids(loadNow()), QStringList{"local-1"});
    EXPECT_EQ(storedItem(kMark), "m0");
}

TEST_F(FocusSyncTest, RefusedConnectionChangesNothing)
{
    startSignedIn();
    server->stop();
    server.reset();  // nothing listens on the port any more
    sync();
    EXPECT_FALSE(FocusCloudSyncManager::_syncing);
    EXPECT_TRUE(logged("Focus sync failed silently: ")) << lines().join('\n').toStdString();
    EXPECT_EQ(storedItem(kMark), "m0");
    EXPECT_EQ(ids(loadNow()), QStringList{"local-1"});
    EXPECT_FALSE(board(std::nullopt, "day"));
}

TEST_F(FocusSyncTest, FailedMarkWriteIsLoggedAndEndsTheSync)
{
    startSignedIn();
    server->script("POST", kSync, {reply(R"({"errcode":0,"server_time":"m1"})")});
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    sync();
    JsonFileStore::setWriteFault({});
    EXPECT_FALSE(FocusCloudSyncManager::_syncing);
    EXPECT_TRUE(logged("Focus sync failed silently: disk full")) << lines().join('\n').toStdString();
}

TEST_F(FocusSyncTest, LargeRepliesAreReadUpToTheCap)
{
    startSignedIn();
    // Larger than an account reply may be, well within a sync's. (A type the
    // loopback server does not compress, so the size is the size on the wire.)
    const std::string type = "application/octet-stream";
    server->script("POST", kSync, {reply(R"({"errcode":0,"server_time":"m1","pad":")" + std::string(3 << 19, 'x') + "\"}", type)});
    sync();
    EXPECT_EQ(storedItem(kMark), "m1");

    const std::string big = R"({"errcode":0,"server_time":"m1","pad":")" +
                            std::string(std::size_t(FocusCloudSyncManager::kMaxSyncReplyBytes), 'x') + "\"}";
    server->script("POST", kSync, {reply(big, type)});
    sync();
    EXPECT_TRUE(logged("Focus sync failed silently: the reply is too large")) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedItem(kMark), "m1");
}

// ---- leaderboard ------------------------------------------------------------------

TEST_F(FocusSyncTest, LeaderboardQueryInOrderWithTheTokenOfASignedInUser)
{
    startSignedIn();
    server->script("GET", kBoard, {reply(R"({"errcode":0})")});
    board(QStringLiteral("2026-12-14"), "week");
    board(std::nullopt, "total");
    board(QString(), "day");
    const auto requests = server->requestsTo(kBoard);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/v1/tavlen/focus/leaderboard?period=week&limit=20&date=2026-12-14");
    EXPECT_EQ(requests[1].target, "/v1/tavlen/focus/leaderboard?period=total&limit=20");
    EXPECT_EQ(requests[2].queryKeys(), (std::vector<std::string>{"period", "limit"}));
    EXPECT_EQ(requests[0].header("authorization"), "tok-1");
}

TEST_F(FocusSyncTest, LeaderboardReplyReading)
{
    startStore();
    struct Case {
        const char *name;
        FakeApiServer::Reply reply;
        bool result;
        int items;
        bool self;
        bool logs;
    };
    const Case cases[] = {
        {"rows and own row",
         reply(R"({"errcode":0,"items":[{"rank":"3","user_id":9,"nick_name":"5byg","head_url":"h","focus_seconds":1500.7,)"
               R"("pomodoro_count":1,"session_count":2},5,{"rank":null}],"self":{"rank":4,"user_id":7}})"),
         true, 2, true, false},
        {"self null, items not a list", reply(R"({"errcode":0,"items":{},"self":null})"), true, 0, false, false},
        {"self a list", reply(R"({"errcode":0,"items":[],"self":[1]})"), true, 0, false, false},
        {"no errcode", reply(R"({"items":[]})"), false, 0, false, false},
        {"errcode 1", reply(R"({"errcode":1,"items":[]})"), false, 0, false, false},
        {"status 404", FakeApiServer::Reply(404), false, 0, false, false},
        {"not JSON", reply("<html>", "text/html"), false, 0, false, true},
        {"transport failure", FakeApiServer::Reply::dropped(), false, 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lines().clear();
        server->script("GET", kBoard, {c.reply});
        const std::optional<FocusLeaderboardResult> result = board(std::nullopt, "day");
        ASSERT_EQ(result.has_value(), c.result);
        EXPECT_EQ(logged("Focus leaderboard fetch failed silently: "), c.logs);
        if (!result)
            continue;
        EXPECT_EQ(result->items.size(), c.items);
        EXPECT_EQ(result->self.has_value(), c.self);
    }
    server->script("GET", kBoard, {cases[0].reply});
    const FocusLeaderboardResult r = *board(std::nullopt, "day");
    EXPECT_EQ(r.items[0], (FocusLeaderboardEntry{3, 9, "5byg", "h", 1500, 1, 2}));
    EXPECT_EQ(r.items[1], FocusLeaderboardEntry{});
    EXPECT_EQ(r.self->rank, 4);
}

TEST_F(FocusSyncTest, LeaderboardDeadline)
{
    startStore();
    server->script("GET", kBoard, {FakeApiServer::Reply::hang()});
    const auto result = FocusCloudSyncManager::fetchLeaderboard(std::nullopt, "day");
    ASSERT_TRUE(server->waitForRequests(1));
    timers->advance(FocusCloudSyncManager::kLeaderboardTimeLimitMs);
    EXPECT_TRUE(TestSupport::waitFor([&] { return result.isFinished(); }));
    EXPECT_FALSE(result.result());
    EXPECT_TRUE(logged("Focus leaderboard fetch failed silently: "));
    server->stop();
}

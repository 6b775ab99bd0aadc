// Usage reports against the loopback server: what goes on the wire, the
// queue before init, the retry on 503 and the installer run.
#include "build_config.h"
#include "fakes/fake_platform.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/api_test_support.h"
#include "user/user_manager.h"
#include "utils/limited_json.h"

#include <QMutex>

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

namespace {

using Reply = FakeApiServer::Reply;
using Json = nlohmann::ordered_json;
const std::string kAction = "/1.0/report/action";
const std::string kEvent = "/1.0/report/event";

// Console lines of the code under test.
class ConsoleCapture {
public:
    ConsoleCapture() { s_previous = qInstallMessageHandler(&ConsoleCapture::capture); }
    ~ConsoleCapture() { qInstallMessageHandler(s_previous); }
    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        QMutexLocker lock(&s_mutex);
        s_lines << text;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
};

class StatReportsTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        StatManager::setReportBase(server->baseUrl());
        server->script("GET", kAction, {Reply(200, "ok")});
        server->script("POST", kEvent, {Reply(200, "ok")});
        SettingsManager::init(RunMode::settings);
        SettingsManager::setDeviceId("dev 1");
        SettingsManager::_channel = "store";
        FakeHardwareQueries::install();
        screens = FakeScreens::install();
        StatManager::packageVersion = [] { return QStringLiteral("1.2.3"); };
    }

    void initStat(bool screenSize = true)
    {
        bool done = false;
        StatManager::init(screenSize, [&] { done = true; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return done; }));
    }

    // Runs a report to its end, firing the retry delays as they are asked for
    // but never the ten-second limit of an exchange.
    void run(QFuture<void> future)
    {
        std::size_t seen = 0;
        for (;;) {
            ASSERT_TRUE(TestSupport::waitFor(
                [&] { return future.isFinished() || timers->requestedDelays.size() > seen; }));
            if (future.isFinished())
                return;
            while (seen < timers->requestedDelays.size()) {
                const int delay = timers->requestedDelays[seen++];
                if (delay < 10000)
                    timers->advance(delay);
            }
        }
    }

    static Json body(const FakeApiServer::Request &r)
    {
        auto parsed = parseLimitedJson(r.body);
        return parsed ? *parsed : Json();
    }

    std::shared_ptr<FakeScreens> screens;
};

TEST_F(StatReportsTest, ActionAndEventWire)
{
    initStat();
    StatManager::_osName = "Windows 11 Pro";  // a blank goes as '+'
    ConsoleCapture console;
    run(StatManager::report(ActionType::startup));
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u) << console.lines().join('\n').toStdString();

    // The action first, then the event (the startup report waits for the GET).
    const auto &get = requests[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, kAction);
    EXPECT_EQ(get.queryKeys(), (std::vector<std::string>{"action", "device_id", "user_id", "platform", "app_version",
                                                         "os_name", "screen_size", "channel", "market"}));
    EXPECT_EQ(get.queryValue("action"), "3");
    EXPECT_EQ(get.queryValue("user_id"), "0");
    EXPECT_EQ(get.queryValue("platform"), "0");
    EXPECT_NE(get.target.find("os_name=Windows+11+Pro"), std::string::npos) << get.target;
    EXPECT_NE(get.target.find("device_id=dev+1"), std::string::npos) << get.target;
    EXPECT_NE(get.target.find("market=domestic"), std::string::npos);
    // The test build has a token (set by the dev preset): both requests carry it.
    ASSERT_STRNE(BuildConfig::reportToken, "");
    for (const auto &r : requests) {
        SCOPED_TRACE(r.method);
        EXPECT_EQ(r.header("X-Report-Token"), BuildConfig::reportToken);
    }
    EXPECT_FALSE(get.hasHeader("Authorization"));

    const auto &post = requests[1];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.path, kEvent);
    EXPECT_EQ(post.header("Content-Type"), "application/json");
    const Json b = body(post);
    std::vector<std::string> keys;
    for (const auto &item : b.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"device_id", "user_id", "platform", "app_version", "channel", "market",
                                              "os_name", "screen_size", "events"}));
    EXPECT_TRUE(b["user_id"].is_number_integer());
    EXPECT_TRUE(b["platform"].is_number_integer());
    EXPECT_EQ(b["app_version"], "1.2.3");
    EXPECT_EQ(b["events"], Json::parse(R"([{"event":"app_startup","count":1}])"));  // no "params"
    EXPECT_TRUE(console.lines().contains("StatManager: kmdata action 3 => 200"));
    EXPECT_TRUE(console.lines().contains("StatManager: kmdata event app_startup => 200"));
}

TEST_F(StatReportsTest, WhatEachMemberSends)
{
    initStat();
    struct Case {
        ActionType action;
        std::optional<ReportParams> params;
        std::vector<std::string> paths;
        const char *events;  // the "events" member of the POST, when one is sent
    };
    const Case cases[] = {
        {ActionType::focusComplete, std::nullopt, {kEvent},
         R"([{"event":"focus_complete","params":{"source":"tavlen_stat_report","tavlen_action":"44","market":"domestic"},"count":1}])"},
        {ActionType::adPolicyEvaluated, ReportParams{{"context", "cold_start"}, {"market", "abroad"}}, {kEvent},
         R"([{"event":"ad_policy_evaluated","params":{"source":"tavlen_stat_report","tavlen_action":"46","market":"abroad","context":"cold_start"},"count":1}])"},
        {ActionType::settings, ReportParams{}, {kEvent},
         R"([{"event":"settings_open","params":{"source":"tavlen_stat_report","tavlen_action":"7","market":"domestic"},"count":1}])"},
        {ActionType::action4, std::nullopt, {kAction}, nullptr},
        {ActionType(5), std::nullopt, {}, nullptr},   // no row: nothing
        {ActionType(51), std::nullopt, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.action));
        server->clearRequests();
        run(StatManager::report(c.action, c.params));
        const auto requests = server->requests();
        std::vector<std::string> paths;
        for (const auto &r : requests)
            paths.push_back(r.path);
        EXPECT_EQ(paths, c.paths);
        if (c.events && !requests.empty())
            EXPECT_EQ(body(requests[0])["events"], Json::parse(c.events));
        if (c.action == ActionType::action4 && !requests.empty())
            EXPECT_EQ(requests[0].queryValue("action"), "4");
    }
}

TEST_F(StatReportsTest, TheUserIdIsTheOneSignedInWhenTheReportRuns)
{
    initStat();
    run(StatManager::report(ActionType::widget));
    UserManager::_userInfo.id = 4711;
    run(StatManager::report(ActionType::widget));
    const auto requests = server->requestsTo(kEvent);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(body(requests[0])["user_id"], 0);
    EXPECT_EQ(body(requests[1])["user_id"], 4711);
}

TEST_F(StatReportsTest, ReportsBeforeInitAreQueuedAndTheNewest100Sent)
{
    // A hundred clients at once: the server drops each connection after its
    // answer, so none holds one of its threads.
    Reply closing(200, "ok");
    closing.headers = {{"Connection", "close"}};
    server->script("POST", kEvent, {closing});
    for (int i = 0; i < 150; ++i)
        StatManager::report(ActionType::focusShare, ReportParams{{"n", QString::number(i)}});
    EXPECT_TRUE(server->requests().empty());
    ASSERT_EQ(StatManager::_pendingReports.size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(StatManager::_pendingReports[i].second.value(0).second, QString::number(i + 50));

    initStat();
    EXPECT_TRUE(StatManager::_pendingReports.isEmpty());
    ASSERT_TRUE(server->waitForRequests(100, 20000));
    std::vector<int> sent;
    for (const auto &r : server->requestsTo(kEvent))
        sent.push_back(std::stoi(body(r)["events"][0]["params"]["n"].get<std::string>()));
    std::sort(sent.begin(), sent.end());  // each has a client of its own: they may arrive in any order
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 50);
    EXPECT_EQ(sent, expected);
    // Once init has run nothing is queued any more.
    StatManager::report(ActionType::focusShare);
    EXPECT_TRUE(StatManager::_pendingReports.isEmpty());
}

TEST_F(StatReportsTest, Status503IsRetriedOnceAfterHalfASecond)
{
    initStat();
    server->script("POST", kEvent, {Reply(503)});
    ConsoleCapture console;
    run(StatManager::report(ActionType::focusComplete));
    const auto requests = server->requestsTo(kEvent);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_NE(std::find(timers->requestedDelays.begin(), timers->requestedDelays.end(), 500), timers->requestedDelays.end());
    EXPECT_TRUE(console.lines().contains("StatManager: kmdata event focus_complete => 503"));
}

TEST_F(StatReportsTest, AFailureIsPrintedAndTheWholeExchangeEndsAtTenSeconds)
{
    initStat();
    server->script("GET", kAction, {Reply::hang()});
    ConsoleCapture console;
    auto future = StatManager::report(ActionType::action4);
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_FALSE(future.isFinished());
    timers->advance(9999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(future.isFinished());
    timers->advance(1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
    EXPECT_TRUE(console.lines().filter("StatManager: kmdata action 4 失败 ").size() == 1) << console.lines().join('\n').toStdString();
    server->stop();
}

TEST_F(StatReportsTest, InstallerRunReportsAsUserZeroWithoutAScreenSize)
{
    UserManager::_userInfo.id = 99;
    // Before init the installer reports send nothing.
    run(StatManager::reportUninstallFromInstaller());
    EXPECT_TRUE(server->requests().empty());

    initStat(false);
    run(StatManager::reportInstallFromInstaller("", true));
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kAction);
    EXPECT_EQ(requests[0].queryValue("action"), "1");
    EXPECT_EQ(requests[0].queryValue("user_id"), "0");
    EXPECT_NE(requests[0].target.find("&screen_size&"), std::string::npos) << requests[0].target;
    const Json b = body(requests[1]);
    EXPECT_EQ(b["user_id"], 0);
    EXPECT_EQ(b["screen_size"], "");
    EXPECT_EQ(b["events"], Json::parse(R"([{"event":"app_install","params":{"install_method":"nsis","silent":"true","market":"domestic"},"count":1}])"));

    server->clearRequests();
    run(StatManager::reportUninstallFromInstaller());
    requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("action"), "2");
    EXPECT_EQ(requests[0].queryValue("user_id"), "0");
}

}  // namespace

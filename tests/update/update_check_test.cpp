// The update check against the loopback server: the request, what a reply
// leaves in the shared info, one check per process, and the remote
// advertising configuration.
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "update/update_manager.h"
#include "user/api_test_support.h"

#include <gtest/gtest.h>

namespace {

using Reply = FakeApiServer::Reply;
using Json = nlohmann::ordered_json;
const std::string kCheck = "/v1/tavlen/update/check";

class UpdateCheckTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        SettingsManager::init(RunMode::settings);
        SettingsManager::_channel = "store x";
        SettingsManager::_languageIndex = 2;
        StatManager::_platform = PlatformType::windows;
        StatManager::packageVersion = [] { return QStringLiteral("2.0.0"); };
        UpdateManager::init();
    }

    // Runs one check to its end.
    std::optional<std::optional<UpdateInfo>> check()
    {
        std::optional<std::optional<UpdateInfo>> answer;
        UpdateManager::checkUpdate([&](std::optional<UpdateInfo> info) { answer = info; });
        EXPECT_TRUE(drive([&] { return answer.has_value(); }));
        return answer;
    }
};

TEST_F(UpdateCheckTest, RequestHasTheFourKeysAndNoAuthorization)
{
    server->script("GET", kCheck, {Reply::json(R"({"errcode":0})")});
    check();
    ASSERT_EQ(server->requests().size(), 1u);
    const auto r = server->requests()[0];
    EXPECT_EQ(r.path, kCheck);
    EXPECT_EQ(r.queryKeys(), (std::vector<std::string>{"channel", "version", "platform", "language"}));
    EXPECT_EQ(r.queryValue("channel"), "store x");
    EXPECT_EQ(r.queryValue("version"), "2.0.0");
    EXPECT_EQ(r.queryValue("platform"), "1");
    EXPECT_EQ(r.queryValue("language"), "2");
    EXPECT_FALSE(r.hasHeader("Authorization"));
    EXPECT_EQ(UpdateManager::_updateInfo.version, "2.0.0");
}

TEST_F(UpdateCheckTest, WhatAReplyLeaves)
{
    const std::string full =
        R"({"errcode":0,"data":{"type":2,"logs":"<b>Faster</b>","url":"https://dl.example.com/t.exe","url_type":0,)"
        R"("new_version":"2.1.0","bottom_text":"Hi","bottom_url":"https://example.com/n"}})";
    struct Case {
        const char *name;
        Reply reply;
        bool failed;  // the check reports failure, never "up to date"
        int type;
        const char *url;
    };
    const Case cases[] = {
        {"a full offer", Reply::json(full), false, 2, "https://dl.example.com/t.exe"},
        {"errcode 5", Reply::json(R"({"errcode":5,"data":{"type":1}})"), false, 0, ""},
        {"no data", Reply::json(R"({"errcode":0})"), false, 0, ""},
        {"null data", Reply::json(R"({"errcode":0,"data":null})"), false, 0, ""},
        {"absent and null keys", Reply::json(R"({"data":{"type":1,"logs":null,"new_version":"2.0.1"}})"), false, 1, ""},
        {"not JSON", Reply::json("<html>"), true, 0, ""},
        {"an array", Reply::json("[]"), true, 0, ""},
        {"type as text", Reply::json(R"({"data":{"type":"1"}})"), true, 0, ""},
        // A wrong key after good ones: nothing of it is kept.
        {"bad last key", Reply::json(R"({"data":{"type":1,"url":"https://a.example/x","bottom_url":5}})"), true, 0, ""},
        {"status 500", Reply(500), true, 0, ""},
        {"a file address", Reply::json(R"({"data":{"type":1,"url":"file:///c:/x.exe"}})"), false, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateManager::reset();
        UpdateManager::init();
        server->script("GET", kCheck, {c.reply});
        const auto answer = check();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(!answer->has_value(), c.failed);
        EXPECT_EQ(UpdateManager::_updateInfo.type, c.type);
        EXPECT_EQ(UpdateManager::_updateInfo.url, c.url);
    }
    const UpdateInfo &info = UpdateManager::_updateInfo;
    UpdateManager::reset();
    UpdateManager::init();
    server->script("GET", kCheck, {Reply::json(full)});
    check();
    EXPECT_EQ(info.logs, "<b>Faster</b>");
    EXPECT_EQ(info.newVersion, "2.1.0");
    EXPECT_EQ(info.bottomText, "Hi");
    EXPECT_EQ(info.bottomUrl, "https://example.com/n");
    EXPECT_EQ(info.version, "2.0.0");
}

TEST_F(UpdateCheckTest, OneCheckPerProcessAlsoWhileTheFirstWaits)
{
    server->script("GET", kCheck, {Reply(503), Reply::json(R"({"data":{"type":1,"url":"https://a.example/x","new_version":"2.1"}})")});
    std::optional<UpdateInfo> first, second, third;
    UpdateManager::checkUpdate([&](std::optional<UpdateInfo> info) { first = info; });
    UpdateManager::checkUpdate([&](std::optional<UpdateInfo> info) { second = info; });
    ASSERT_TRUE(drive([&] { return second.has_value(); }));
    EXPECT_FALSE(UpdateManager::_checkAnswered) << "not while the first check waits";
    ASSERT_TRUE(drive([&] { return first.has_value() && second.has_value(); }));
    EXPECT_TRUE(UpdateManager::_checkAnswered) << "the server has answered";
    EXPECT_EQ(second->type, 0);  // as the info stood while the first waited
    EXPECT_EQ(first->type, 1);
    UpdateManager::checkUpdate([&](std::optional<UpdateInfo> info) { third = info; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return third.has_value(); }));
    EXPECT_EQ(third->type, 1);
    EXPECT_EQ(server->requests().size(), 2u);  // the first check and its retry after 503
    EXPECT_EQ(timers->requestedDelays.front(), 500);

    // After a failed check every later caller hears "failed" too.
    UpdateManager::reset();
    server->script("GET", kCheck, {Reply::json("nope")});
    std::optional<std::optional<UpdateInfo>> failed, later;
    UpdateManager::checkUpdate([&](std::optional<UpdateInfo> info) { failed = info; });
    ASSERT_TRUE(drive([&] { return failed.has_value(); }));
    UpdateManager::checkUpdate([&](std::optional<UpdateInfo> info) { later = info; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return later.has_value(); }));
    EXPECT_FALSE(failed->has_value());
    EXPECT_FALSE(later->has_value());
    EXPECT_FALSE(UpdateManager::_checkAnswered) << "a failed check has not answered";
}

TEST_F(UpdateCheckTest, RemoteAdConfigIsReadLenientlyAndStoredFailClosed)
{
    struct Case {
        const char *data;
        std::optional<int> days;
    };
    const Case cases[] = {
        {R"({"enable_ad":"1","enable_splash_ad":" 0 ","enable_reward_ad":0,"new_user_ad_free_days":"7"})", 7},
        {R"({"enable_ad":true,"enable_splash_ad":"TRUE","enable_reward_ad":2.5,"new_user_ad_free_days":3.0})", 3},
        {R"({"enable_ad":"yes","enable_splash_ad":true,"enable_reward_ad":true,"new_user_ad_free_days":1})", std::nullopt},
        {R"({"enable_ad":true,"enable_splash_ad":true,"enable_reward_ad":true,"new_user_ad_free_days":-1})", std::nullopt},
        {R"({"enable_ad":true,"enable_splash_ad":true,"enable_reward_ad":true,"new_user_ad_free_days":1.5})", std::nullopt},
        {R"({"enable_ad":true,"enable_splash_ad":true,"enable_reward_ad":true,"new_user_ad_free_days":"x"})", std::nullopt},
        {R"({"enable_ad":true,"enable_splash_ad":true,"enable_reward_ad":null,"new_user_ad_free_days":1})", std::nullopt},
        {R"({"enable_ad":true,"enable_splash_ad":true,"enable_reward_ad":true})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(UpdateManager::_readRemoteAdConfig(Json::parse(c.data)), c.days);
    }

    // An invalid one writes nothing.
    server->script("GET", kCheck, {Reply::json(std::string(R"({"data":)") + cases[2].data + "}")});
    check();
    EXPECT_TRUE(SettingsManager::getItem("adEnabled").is_null());
    EXPECT_EQ(UpdateManager::_newUserAdFreeDays, 0);

    // Through a check: the three flags are stored false whatever the server says.
    UpdateManager::reset();
    server->script("GET", kCheck, {Reply::json(std::string(R"({"data":)") + cases[1].data + "}")});
    check();
    EXPECT_EQ(UpdateManager::_newUserAdFreeDays, 3);
    EXPECT_EQ(SettingsManager::getItem("adEnabled"), Json(false));
    EXPECT_EQ(SettingsManager::getItem("splashAdEnabled"), Json(false));
    EXPECT_EQ(SettingsManager::getItem("rewardAdEnabled"), Json(false));
    EXPECT_EQ(SettingsManager::getItem("newUserAdFreeDays"), Json(3));
}

TEST_F(UpdateCheckTest, AnOfferNotNewerThanThisVersionIsNoOffer)
{
    struct Case {
        const char *running;
        const char *offered;
        int type;  // what the shared info keeps
    } cases[] = {
        {"2.0.0", "2.0.1", 2},
        {"2.0.0", "2.0.0.1", 2},
        {"1.9.0", "1.10.0", 2},  // numbers, not letters: 10 > 9
        {"9.9", "10.0.0", 2},
        {"2.0.0", "2.0.0", 0},
        {"2.0.0", "2.0", 0},
        {"2.0.0", "1.99.99", 0},
        {"1.10.0", "1.9.0", 0},
        {"2.0.0", "", 0},
        {"2.0.0", "3.0.0-beta", 0},  // not a version this program can compare
        {"2.0.0", "x.1", 0},
        {"", "9.0.0", 0},  // the running version unknown: nothing to compare with
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.running) + " offered " + c.offered);
        UpdateManager::reset();
        StatManager::packageVersion = [v = QString::fromLatin1(c.running)] { return v; };
        UpdateManager::init();
        server->script("GET", kCheck,
                       {Reply::json(std::string(R"({"data":{"type":2,"url":"https://a.example/x","new_version":")") +
                                    c.offered + R"("}})")});
        const auto answer = check();
        ASSERT_TRUE(answer && answer->has_value());
        EXPECT_EQ(UpdateManager::_updateInfo.type, c.type);
        EXPECT_EQ((*answer)->type, c.type);
    }
}

TEST_F(UpdateCheckTest, AReplyOverItsCapFails)
{
    const std::string offer = R"({"data":{"type":2,"url":"https://a.example/x","new_version":"2.1.0","logs":")";
    const std::string big = offer + std::string(300 * 1024, 'x') + R"("}})";
    Reply announcedThenStalled(200, std::string(2 * 1024 * 1024, ' '));
    announcedThenStalled.cutAfter = 1000;
    announcedThenStalled.holdAtCut = true;  // only the length could tell: nothing more comes
    Reply endless(200, std::string(64 * 1024, ' '));
    endless.endless = true;
    struct Case {
        const char *name;
        Reply reply;
    } cases[] = {
        {"a long offer with its length", Reply::json(big)},
        {"a long length announced, then silence", announcedThenStalled},
        {"an endless body", endless},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateManager::reset();
        UpdateManager::init();
        server->script("GET", kCheck, {c.reply});
        const auto answer = check();
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->has_value());
        EXPECT_EQ(UpdateManager::_updateInfo.type, 0);
    }
}

}  // namespace

#include "fakes/fake_user_backend.h"
#include "generated/intl/s.h"
#include "focus/focus_cloud_sync_manager.h"
#include "settings/json_file_store.h"
#include "stat/stat_manager.h"
#include "user/api_test_support.h"
#include "user/pwdhash.h"
#include "user/user_manager.h"

#include <QFile>
#include <QSignalSpy>

#include <set>

#include <gtest/gtest.h>

namespace {

using SM = SettingsManager;
using Reply = FakeApiServer::Reply;
using Json = nlohmann::ordered_json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class AccountTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        SM::init(RunMode::settings);
        StatManager::_platform = PlatformType::windows;
        StatManager::_channel = "store&1";
        StatManager::_deviceId = "dev+id";
        StatManager::_appVersion = "1.2.3";
        SM::_channel = "settings-channel";
        spy = std::make_unique<QSignalSpy>(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed);
    }
    void TearDown() override
    {
        spy.reset();
        ApiTest::TearDown();
    }

    static Pairs common(const std::string &channel = "store&1")
    {
        return {{"channel", channel}, {"platform", "1"}, {"device_id", "dev+id"}, {"app_version", "1.2.3"}};
    }
    static std::string hash(const char *password) { return Pwdhash::of(password).toStdString(); }
    std::string storedRecordJson()
    {
        SM::flush(5000);
        QFile f(appSupport() + "/tavlen_user.json");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const Json file = Json::parse(f.readAll().toStdString());
        if (!file.contains("userInfo"))
            return {};
        const auto plain = UserRecordCipher(UserManager::_encryptKey())
                               .decrypt(QString::fromStdString(file["userInfo"].get<std::string>()));
        return plain ? plain->toStdString() : std::string("(undecipherable)");
    }
    void signedIn(qint64 id = 7, const QString &token = "tok-1")
    {
        const QFuture<void> written = SM::setUserToken(token);
        EXPECT_TRUE(TestSupport::waitFor([&] { return written.isFinished(); }));
        UserManager::_userInfo.id = id;
        UserManager::_userInfo.email = "old@example.com";
        userStatusChangeNotifier().update(id > 0);
        spy->clear();
    }

    // Fails every write of the user file while it lives.
    struct UserFileFault {
        UserFileFault()
        {
            JsonFileStore::setWriteFault([](const QString &path) {
                return path.endsWith("tavlen_user.json") ? QStringLiteral("disk full") : QString();
            });
        }
        ~UserFileFault() { JsonFileStore::setWriteFault({}); }
    };
    std::string storedToken()
    {
        SM::flush(5000);
        QFile f(appSupport() + "/tavlen_user.json");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const Json file = Json::parse(f.readAll().toStdString());
        return file.contains("userToken") ? file["userToken"].dump() : std::string();
    }

    std::unique_ptr<QSignalSpy> spy;
};

const char *kUser = R"({"id":77,"nick_name":"5byg5LiJ","head_url":"h","email":"e@x","phone":"p","weixin_id":"w","qq":"q",)"
                    R"("has_password":true,"nickname_manual":1})";

// ---- Exact wire forms ---------------------------------------------------------

TEST_F(AccountTest, WireFormOfEveryOperation)
{
    struct Case {
        const char *name;
        std::function<QFuture<ErrorInfo>()> call;
        const char *method;
        const char *path;
        Pairs query;
        std::optional<std::string> body;  // nullopt: no body at all
        std::optional<std::string> authorization;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"login", [] { return UserManager::login("a+b@x.cn", "pw"); }, "GET", "/v1/tavlen/user/login/email",
         Pairs{{"email", "a+b@x.cn"}, {"password", hash("pw")}}, none, none},
        {"loginByPhone", [] { return UserManager::loginByPhone("138", "pw"); }, "GET", "/v1/tavlen/user/login/phone",
         Pairs{{"phone", "138"}, {"password", hash("pw")}}, none, none},
        {"signup", [] { return UserManager::signup("a&b@x.cn", "pw"); }, "GET", "/v1/tavlen/user/signup/email",
         Pairs{{"email", "a&b@x.cn"}, {"password", hash("pw")}}, none, none},
        {"signupByPhone", [] { return UserManager::signupByPhone("138", "1234", "pw"); }, "GET",
         "/v1/tavlen/user/signup/phone", Pairs{{"phone", "138"}, {"code", "1234"}, {"password", hash("pw")}}, none, none},
        {"checkEmail", [] { return UserManager::checkEmail("a=b@x.cn"); }, "GET", "/v1/tavlen/user/check/email",
         Pairs{{"email", "a=b@x.cn"}}, none, none},
        {"checkPhone", [] { return UserManager::checkPhone("#138"); }, "GET", "/v1/tavlen/user/check/phone",
         Pairs{{"phone", "#138"}}, none, none},
        {"sendSmsCode", [] { return UserManager::sendSmsCode("138", CodePurpose::signup); }, "POST",
         "/v1/tavlen/user/sms_code", {}, R"({"phone":"138","from":"1"})", none},
        {"sendEmailCode", [] { return UserManager::sendEmailCode("e@x", CodePurpose::resetPassword); }, "POST",
         "/v1/tavlen/user/email_code", {}, R"({"email":"e@x","from":"3"})", none},
        {"bindEmailWithCode", [] { return UserManager::bindEmailWithCode("e@x", "12", QString("new pw"), "T"); }, "POST",
         "/v1/tavlen/user/bind/email", {}, R"({"email":"e@x","code":"12","password":"new pw"})", "T"},
        {"bindEmailWithCode without password", [] { return UserManager::bindEmailWithCode("e@x", "12", QString(""), "T"); },
         "POST", "/v1/tavlen/user/bind/email", {}, R"({"email":"e@x","code":"12"})", "T"},
        {"bindPhoneWithCode", [] { return UserManager::bindPhoneWithCode("138", "12", std::nullopt, "T"); }, "POST",
         "/v1/tavlen/user/bind/phone", {}, R"({"phone":"138","code":"12"})", "T"},
        {"resetPasswordByEmail", [] { return UserManager::resetPasswordByEmail("e@x", "12", "np"); }, "POST",
         "/v1/tavlen/user/reset/password/email", {}, R"({"email":"e@x","code":"12","new_password":")" + hash("np") + "\"}",
         none},
        {"resetPasswordByPhone", [] { return UserManager::resetPasswordByPhone("138", "12", "np"); }, "POST",
         "/v1/tavlen/user/reset/password/phone", {}, R"({"phone":"138","code":"12","new_password":")" + hash("np") + "\"}",
         none},
        {"updatePassword", [] { return UserManager::updatePassword("pw", "np", "T"); }, "GET",
         "/v1/tavlen/user/update/password", Pairs{{"password", hash("pw")}, {"new_password", hash("np")}}, none, "T"},
        {"deleteAccount", [] { return UserManager::deleteAccount("pw", "T"); }, "POST", "/v1/tavlen/user/delete",
         Pairs{{"password", hash("pw")}}, std::string(), "T"},
        {"unbindEmailWithPassword", [] { return UserManager::unbindEmailWithPassword("pw", "T"); }, "POST",
         "/v1/tavlen/user/unbind/email", {}, R"({"password":")" + hash("pw") + "\"}", "T"},
        {"unbindPhoneWithPassword", [] { return UserManager::unbindPhoneWithPassword("pw", "T"); }, "POST",
         "/v1/tavlen/user/unbind/phone", {}, R"({"password":")" + hash("pw") + "\"}", "T"},
        {"unbindWeixin", [] { return UserManager::unbindWeixin(""); }, "POST", "/v1/tavlen/user/unbind/weixin", {},
         std::string(), ""},
        {"updateNickname", [] { return UserManager::updateNickname(QString::fromUtf8("新 名"), "T"); }, "POST",
         "/v1/tavlen/user/update/nickname", {}, R"({"nick_name":"新 名"})", "T"},
    };
    // The requests with the common keys carry them behind their own.
    const std::set<std::string> withCommon{"login", "loginByPhone", "signup", "signupByPhone", "updatePassword",
                                           "deleteAccount"};
    server->setDefaultReply(Reply::json(R"({"errcode":9,"errmsg":"no"})"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        const ErrorInfo result = await(c.call());
        EXPECT_EQ(result, (ErrorInfo{9, "no"}));
        const auto got = server->requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, c.method);
        EXPECT_EQ(got[0].path, c.path);
        Pairs query = c.query;
        if (withCommon.count(c.name)) {
            const Pairs keys = common();
            query.insert(query.end(), keys.begin(), keys.end());
        }
        EXPECT_EQ(got[0].query, query);
        if (c.body && !c.body->empty()) {
            EXPECT_EQ(got[0].body, *c.body);
            EXPECT_EQ(got[0].header("Content-Type"), "application/json");
        } else {
            EXPECT_EQ(got[0].body, "");
            EXPECT_FALSE(got[0].hasHeader("Content-Type"));
        }
        // The fake's parser drops an empty header value; the empty case is checked on the wire elsewhere.
        if (c.authorization && !c.authorization->empty())
            EXPECT_EQ(got[0].header("Authorization"), *c.authorization);
        else
            EXPECT_FALSE(got[0].hasHeader("Authorization"));
    }
    EXPECT_FALSE(UserManager::isLogin());
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(AccountTest, WireFormOfTheRefresh)
{
    signedIn();
    await(UserManager::requestUserInfo("tok-1"));
    const auto got = server->requests().at(0);
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/v1/tavlen/user/info");
    Pairs query = common("settings-channel");  // the refresh takes the store's channel
    query.emplace_back("refresh_token", "0");
    EXPECT_EQ(got.query, query);
    EXPECT_EQ(got.header("Authorization"), "tok-1");
}

// ---- Failure mappings ---------------------------------------------------------

TEST_F(AccountTest, MappingsOfSilentNetworkErrorAndDeletion)
{
    struct Case {
        const char *name;
        std::function<QFuture<ErrorInfo>()> call;
        const char *path;
        Reply reply;
        ErrorInfo expected;
        int attempts;
    };
    const auto login = [] { return UserManager::login("e@x", "pw"); };
    const auto checkPhone = [] { return UserManager::checkPhone("138"); };
    const auto deletion = [] { return UserManager::deleteAccount("pw", "T"); };
    const char *loginPath = "/v1/tavlen/user/login/email";
    const char *checkPath = "/v1/tavlen/user/check/phone";
    const char *deletePath = "/v1/tavlen/user/delete";
    // The transport error: a reply over the size limit. (A dropped connection
    // is sent again by Qt's HTTP client now and then, which the attempt
    // counts below would see.)
    const Reply tooLarge = Reply::json("{\"errmsg\":\"" + std::string((1 << 20) + 16, 'x') + "\"}");
    const Case cases[] = {
        {"login 500: silent, not retried", login, loginPath, 500, {1, ""}, 1},
        {"login 503 twice: silent", login, loginPath, 503, {1, ""}, 2},
        {"login unreadable success: silent", login, loginPath, Reply::json(R"({"errcode":0,"token":5})"), {1, S::current().signInFailed()}, 1},
        {"login errcode as text", login, loginPath, Reply::json(R"({"errcode":"0"})"), {1, ""}, 1},
        {"login wrong password", login, loginPath, Reply::json(R"({"errcode":-3,"errmsg":"密码错误"})"), {-3, "密码错误"}, 1},
        {"login transport error", login, loginPath, tooLarge, {1, ""}, 1},
        {"checkPhone 503 twice", checkPhone, checkPath, 503, {503, "网络错误(503)"}, 2},
        {"checkPhone unreadable", checkPhone, checkPath, Reply::json("[]"), {-1, "网络请求失败"}, 1},
        {"checkPhone transport error", checkPhone, checkPath, tooLarge, {-1, "网络请求失败"}, 1},
        {"checkPhone Latin-1 text", checkPhone, checkPath,
         [] { Reply r = Reply::json("{\"errcode\":2,\"errmsg\":\"caf\xe9\"}"); r.contentType = "text/plain"; return r; }(),
         {2, QString::fromUtf8("café")}, 1},
        {"delete 500: nothing set", deletion, deletePath, 500, {1, ""}, 1},
        {"delete wrong password", deletion, deletePath, Reply::json(R"({"errcode":1002,"errmsg":"密码错误"})"),
         {1002, "密码错误"}, 1},
        {"delete unreadable", deletion, deletePath, Reply::json("nope"), {-1, "网络请求失败"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signedIn();
        server->script(c.path == deletePath ? "POST" : "GET", c.path, {c.reply});
        server->clearRequests();
        EXPECT_EQ(await(c.call()), c.expected);
        EXPECT_EQ(server->requests().size(), std::size_t(c.attempts));
        EXPECT_EQ(UserManager::_userInfo.id, 7);  // nobody signed out, nothing replaced
        EXPECT_EQ(SM::_userToken, "tok-1");
    }
}

TEST_F(AccountTest, WithoutNetworkSilentAndNetworkErrorDiffer)
{
    const QString base = server->baseUrl();
    server.reset();
    ApiConfig::setBaseUrl(base);
    EXPECT_EQ(await(UserManager::checkEmail("e@x")), ErrorInfo());
    EXPECT_EQ(await(UserManager::checkPhone("138")), (ErrorInfo{-1, "网络请求失败"}));
    server = std::make_unique<FakeApiServer>();
}

TEST_F(AccountTest, UntrustedCertificateIsANetworkFailure)
{
    FakeApiServer tls(FakeApiServer::Tls::on);
    ApiConfig::setBaseUrl(tls.baseUrl());
    EXPECT_EQ(await(UserManager::checkPhone("138")), (ErrorInfo{-1, "网络请求失败"}));
}

TEST_F(AccountTest, TvSignInShowsTheClockTextForCertificateFailures)
{
    StatManager::overrideLayoutForTests(StatManager::Layout{true, false, true});
    server->script("GET", "/v1/tavlen/user/login/email", {500});
    EXPECT_EQ(await(UserManager::login("e@x", "pw")), (ErrorInfo{500, "网络错误(500)"}));
    EXPECT_EQ(server->requests().at(0).queryValue("platform"), "4");
    EXPECT_EQ(UserManager::_networkErrorMessage("CERTIFICATE_VERIFY_FAILED: x"), ApiTexts::tvClockWrong());
    EXPECT_EQ(UserManager::_networkErrorMessage("certificate has expired"), ApiTexts::tvClockWrong());
    EXPECT_EQ(UserManager::_networkErrorMessage("Connection refused"), "网络请求失败");
}

// ---- Sign-in, refresh, sign-out ------------------------------------------------

TEST_F(AccountTest, SignInStoresTokenAndRecordAndNotifies)
{
    server->script("GET", "/v1/tavlen/user/login/email",
                   {Reply::json(std::string(R"({"errcode":0,"token":"new-token","user_info":)") + kUser + "}")});
    EXPECT_EQ(await(UserManager::login("e@x", "pw")), (ErrorInfo{0, ""}));
    EXPECT_TRUE(UserManager::isLogin());
    EXPECT_EQ(UserManager::_userInfo.id, 77);
    EXPECT_EQ(UserManager::decodeNickname(UserManager::_userInfo.nickname), QString::fromUtf8("张三"));
    EXPECT_TRUE(UserManager::_userInfo.nicknameManual);
    EXPECT_EQ(SM::_userToken, "new-token");
    EXPECT_EQ(spy->count(), 2);
    EXPECT_EQ(storedRecordJson(), UserManager::_userInfo.toMap().dump());
}

TEST_F(AccountTest, SignUpDefaultsToAPasswordTheSignInDoesNot)
{
    for (const bool isSignup : {true, false}) {
        const char *path = isSignup ? "/v1/tavlen/user/signup/email" : "/v1/tavlen/user/login/email";
        server->script("GET", path, {Reply::json(R"({"errcode":0,"token":"t","user_info":{"id":5}})")});
        await(isSignup ? UserManager::signup("e@x", "pw") : UserManager::login("e@x", "pw"));
        EXPECT_EQ(UserManager::_userInfo.hasPassword, isSignup);
    }
}

// A success that names no user (no token, no record, a record without an id
// above 0, values of the wrong type) is a failed sign-in on every path:
// a failure text, nothing stored, the stored token and record untouched.
TEST_F(AccountTest, SuccessRepliesThatNameNoUserAreNoSignIn)
{
    struct Path {
        const char *name;
        const char *path;
        std::function<QFuture<ErrorInfo>()> call;
    };
    const Path paths[] = {
        {"login", "/v1/tavlen/user/login/email", [] { return UserManager::login("e@x", "pw"); }},
        {"loginByPhone", "/v1/tavlen/user/login/phone", [] { return UserManager::loginByPhone("13800000000", "pw"); }},
        {"signup", "/v1/tavlen/user/signup/email", [] { return UserManager::signup("e@x", "pw"); }},
        {"signupByPhone", "/v1/tavlen/user/signup/phone",
         [] { return UserManager::signupByPhone("13800000000", "1234", "pw"); }},
    };
    const char *replies[] = {
        R"({})",
        R"({"errcode":0})",
        R"({"errcode":0,"token":"t2"})",
        R"({"errcode":0,"token":"t2","user_info":{}})",
        R"({"errcode":0,"token":"t2","user_info":[]})",
        R"({"errcode":0,"token":"t2","user_info":"x"})",
        R"({"errcode":0,"token":"t2","user_info":{"id":0}})",
        R"({"errcode":0,"token":"t2","user_info":{"id":-4}})",
        R"({"errcode":0,"token":"t2","user_info":{"id":"abc"}})",
        R"({"errcode":0,"token":"t2","user_info":{"id":18446744073709551615}})",
        R"({"errcode":0,"token":"t2","user_info":{"id":1e300}})",
        R"({"errcode":0,"token":"t2","user_info":null})",
        R"({"errcode":0,"user_info":{"id":5}})",
        R"({"errcode":0,"token":"","user_info":{"id":5}})",
        R"({"errcode":0,"token":null,"user_info":{"id":5}})",
        R"({"errcode":0,"token":5,"user_info":{"id":5}})",
        R"({"errcode":0,"token":"a\r\nb","user_info":{"id":5}})",
        R"({"errcode":0,"token":"a b","user_info":{"id":5}})",
        R"({"errcode":0,"token":"t\u00e9","user_info":{"id":5}})",
    };
    for (const Path &p : paths) {
        for (const char *reply : replies) {
            SCOPED_TRACE(std::string(p.name) + " " + reply);
            signedIn(7, "tok-1");
            const UserInfo before = UserManager::_userInfo;
            const std::string storedBefore = storedRecordJson();
            server->script("GET", p.path, {Reply::json(reply)});
            const ErrorInfo result = await(p.call());
            EXPECT_NE(result.errcode, 0);
            EXPECT_FALSE(result.errmsg.isEmpty());
            EXPECT_EQ(UserManager::_userInfo, before);
            EXPECT_EQ(SM::_userToken, "tok-1");
            EXPECT_EQ(storedRecordJson(), storedBefore);
            EXPECT_EQ(spy->count(), 0);
        }
    }
}

TEST_F(AccountTest, ARefreshThatNamesNoUserChangesNothing)
{
    for (const char *reply : {R"({"errcode":0,"user_info":{}})", R"({"errcode":0,"user_info":{"id":0}})",
                              R"({"errcode":0,"user_info":{"id":-1,"email":"x@y"}})"}) {
        SCOPED_TRACE(reply);
        signedIn(7, "tok-1");
        const UserInfo before = UserManager::_userInfo;
        const std::string storedBefore = storedRecordJson();
        server->script("GET", "/v1/tavlen/user/info", {Reply::json(reply)});
        EXPECT_NE(await(UserManager::requestUserInfo("tok-1")).errcode, 0);
        EXPECT_EQ(UserManager::_userInfo, before);
        EXPECT_EQ(storedRecordJson(), storedBefore);
        EXPECT_EQ(spy->count(), 0);
    }
}

// Listeners of the sign-in (the clock page starts a forced focus sync) find
// the new token in place.
TEST_F(AccountTest, EverySignInIsFollowedByAForcedFocusSync)
{
    const std::string user = std::string(R"("user_info":)") + kUser;
    const Reply good = Reply::json(R"({"errcode":0,"token":"new-token",)" + user + "}");
    struct Path {
        const char *name;
        std::function<void()> script;
        std::function<bool()> signIn;
    };
    const Path paths[] = {
        {"login", [&] { server->script("GET", "/v1/tavlen/user/login/email", {good}); },
         [&] { return await(UserManager::login("e@x", "pw")).ok(); }},
        {"loginByPhone", [&] { server->script("GET", "/v1/tavlen/user/login/phone", {good}); },
         [&] { return await(UserManager::loginByPhone("13800000000", "pw")).ok(); }},
        {"signup", [&] { server->script("GET", "/v1/tavlen/user/signup/email", {good}); },
         [&] { return await(UserManager::signup("e@x", "pw")).ok(); }},
        {"signupByPhone", [&] { server->script("GET", "/v1/tavlen/user/signup/phone", {good}); },
         [&] { return await(UserManager::signupByPhone("13800000000", "1234", "pw")).ok(); }},
        {"redirect token",
         [&] { server->script("GET", "/v1/tavlen/user/info", {Reply::json(R"({"errcode":0,)" + user + "}")}); },
         [&] { return await(UserManager::signInWithToken("new-token")) == TokenSignIn::signedIn; }},
    };
    QObject context;
    QObject::connect(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed, &context, [](bool) {
        if (UserManager::isLogin())
            FocusCloudSyncManager::sync(true);
    });
    server->script("POST", "/v1/tavlen/focus/sync", {Reply::json(R"({"errcode":0,"records":[]})")});
    for (const Path &p : paths) {
        SCOPED_TRACE(p.name);
        signedIn(0, "");
        FocusCloudSyncManager::resetForTests();
        p.script();
        server->clearRequests();
        ASSERT_TRUE(p.signIn());
        ASSERT_TRUE(drive([&] { return !server->requestsTo("/v1/tavlen/focus/sync").empty(); }));
        EXPECT_EQ(server->requestsTo("/v1/tavlen/focus/sync").front().header("authorization"), "new-token");
        ASSERT_TRUE(drive([&] { return !FocusCloudSyncManager::_syncing; }));
    }
}

TEST_F(AccountTest, ASignInWhoseTokenCannotBeSavedIsNoSignIn)
{
    server->script("GET", "/v1/tavlen/user/login/email",
                   {Reply::json(std::string(R"({"errcode":0,"token":"new-token","user_info":)") + kUser + "}")});
    signedIn(7, "tok-1");
    const UserInfo before = UserManager::_userInfo;
    const std::string tokenBefore = storedToken();
    {
        UserFileFault fault;
        const ErrorInfo result = await(UserManager::login("e@x", "pw"));
        EXPECT_NE(result.errcode, 0);
        EXPECT_TRUE(result.errmsg.contains("disk full")) << result.errmsg.toStdString();
    }
    EXPECT_EQ(UserManager::_userInfo, before);
    EXPECT_EQ(SM::_userToken, "tok-1");
    EXPECT_EQ(spy->count(), 0);
    // The next write of the user file does not carry the failed values.
    await(UserManager::_saveUserInfo());
    EXPECT_EQ(storedToken(), tokenBefore);
}

TEST_F(AccountTest, ASignOutThatCannotBeSavedKeepsTheUserSignedIn)
{
    for (const bool deletion : {false, true}) {
        SCOPED_TRACE(deletion ? "deleteAccount" : "logout");
        signedIn(7, "tok-1");
        server->script("POST", "/v1/tavlen/user/delete", {Reply::json(R"({"errcode":0})")});
        const UserInfo before = UserManager::_userInfo;
        const std::string tokenBefore = storedToken();
        {
            UserFileFault fault;
            if (deletion) {
                const ErrorInfo result = await(UserManager::deleteAccount("pw", "tok-1"));
                EXPECT_NE(result.errcode, 0);
                EXPECT_TRUE(result.errmsg.contains("disk full")) << result.errmsg.toStdString();
            } else {
                const QFuture<void> done = UserManager::logout();
                ASSERT_TRUE(drive([&] { return done.isFinished(); }));
                std::optional<QString> error;
                whenFinished(done, [&](std::optional<QString> e) { error = e.value_or("(none)"); });
                ASSERT_TRUE(TestSupport::waitFor([&] { return error.has_value(); }));
                EXPECT_TRUE(error->contains("disk full")) << error->toStdString();
            }
        }
        timers->advance(100);
        EXPECT_EQ(UserManager::_userInfo, before);
        EXPECT_TRUE(UserManager::isLogin());
        EXPECT_EQ(SM::_userToken, "tok-1");
        EXPECT_EQ(spy->count(), 0);
        await(UserManager::_saveUserInfo());
        EXPECT_EQ(storedToken(), tokenBefore);
        EXPECT_EQ(storedRecordJson(), before.toMap().dump());
    }
}

TEST_F(AccountTest, SignInWithAnUnreadableRecordChangesNothing)
{
    signedIn();
    const UserInfo before = UserManager::_userInfo;
    server->script("GET", "/v1/tavlen/user/login/email",
                   {Reply::json(R"({"errcode":0,"token":"t3","user_info":{"id":9,"email":"n@x","has_password":1}})")});
    EXPECT_EQ(await(UserManager::login("e@x", "pw")), (ErrorInfo{1, S::current().signInFailed()}));
    EXPECT_EQ(UserManager::_userInfo, before);
    EXPECT_EQ(SM::_userToken, "tok-1");
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(AccountTest, SignUpByPhonePatchesTheRecord)
{
    signedIn(0, "");
    server->script("GET", "/v1/tavlen/user/signup/phone",
                   {Reply::json(R"({"errcode":0,"token":"tp","user_info":{"id":"31","phone":null}})")});
    EXPECT_EQ(await(UserManager::signupByPhone("138", "1234", "pw")), (ErrorInfo{0, ""}));
    EXPECT_EQ(UserManager::_userInfo.id, 31);
    EXPECT_EQ(UserManager::_userInfo.email, "old@example.com");  // not in the patch
    EXPECT_EQ(SM::_userToken, "tp");
    EXPECT_EQ(spy->count(), 2);
}

TEST_F(AccountTest, RefreshAppliesTheRecordOnlyForTheStoredToken)
{
    signedIn(7, "tok-1");
    server->script("GET", "/v1/tavlen/user/info", {Reply::json(std::string(R"({"errcode":0,"user_info":)") + kUser + "}")});
    EXPECT_EQ(await(UserManager::requestUserInfo("tok-1")), (ErrorInfo{0, ""}));
    EXPECT_EQ(UserManager::_userInfo.id, 77);
    EXPECT_EQ(spy->count(), 1);  // already signed in: once
    EXPECT_EQ(storedRecordJson(), UserManager::_userInfo.toMap().dump());

    // A reply to a token that is no longer the stored one is answered but not applied.
    UserManager::_userInfo.id = 7;
    spy->clear();
    EXPECT_EQ(await(UserManager::requestUserInfo("stale-token")), (ErrorInfo{0, ""}));
    EXPECT_EQ(UserManager::_userInfo.id, 7);
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(AccountTest, RefreshOutcomes)
{
    struct Case {
        const char *name;
        std::vector<Reply> script;
        ErrorInfo expected;
        qint64 idAfter;
    };
    const Case cases[] = {
        {"four 500", {500}, {500, "HTTP 500"}, 7},
        {"404", {404}, {404, "HTTP 404"}, 7},
        {"no user_info", {Reply::json(R"({"errcode":0})")}, {0, ""}, 7},
        {"server code", {Reply::json(R"({"errcode":12,"errmsg":"x"})")}, {12, "x"}, 7},
        {"unreadable record", {Reply::json(R"({"errcode":0,"user_info":{"id":1,"has_password":1}})")},
         {-1, R"("has_password" in user_info has the wrong type)"}, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signedIn();
        server->script("GET", "/v1/tavlen/user/info", c.script);
        EXPECT_EQ(await(UserManager::requestUserInfo("tok-1")), c.expected);
        EXPECT_EQ(UserManager::_userInfo.id, c.idAfter);
        EXPECT_EQ(SM::_userToken, "tok-1");
    }
}

TEST_F(AccountTest, RefreshThatGetsNoAnswerEndsAtFifteenSeconds)
{
    signedIn();
    server->script("GET", "/v1/tavlen/user/info", {Reply::hang()});
    const QFuture<ErrorInfo> result = UserManager::requestUserInfo("tok-1");
    ASSERT_TRUE(server->waitForRequests(1));
    timers->advance(14999);
    EXPECT_FALSE(result.isFinished());
    timers->advance(1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return result.isFinished(); }));
    EXPECT_EQ(result.result(), (ErrorInfo{-1, "请求超时"}));
    EXPECT_TRUE(UserManager::isLogin());
}

TEST_F(AccountTest, UnauthorizedRefreshSignsOutButNotForAStaleToken)
{
    signedIn(7, "tok-1");
    server->script("GET", "/v1/tavlen/user/info", {401});
    EXPECT_EQ(await(UserManager::requestUserInfo("older-token")), (ErrorInfo{401, "登录已过期"}));
    EXPECT_TRUE(UserManager::isLogin());
    EXPECT_EQ(SM::_userToken, "tok-1");

    EXPECT_EQ(await(UserManager::requestUserInfo("tok-1")), (ErrorInfo{401, "登录已过期"}));
    EXPECT_FALSE(UserManager::isLogin());
    EXPECT_EQ(SM::_userToken, "");
    EXPECT_EQ(storedRecordJson(), UserInfo().toMap().dump());
    EXPECT_EQ(spy->count(), 0);
    timers->advance(50);  // false, 50 ms later
    EXPECT_EQ(spy->count(), 2);
    EXPECT_FALSE(userStatusChangeNotifier().value());
}

TEST_F(AccountTest, DeletionAndNicknameSignOutOnUnauthorized)
{
    for (const bool deletion : {true, false}) {
        SCOPED_TRACE(deletion ? "deleteAccount" : "updateNickname");
        signedIn();
        server->script("POST", deletion ? "/v1/tavlen/user/delete" : "/v1/tavlen/user/update/nickname", {401});
        EXPECT_EQ(await(deletion ? UserManager::deleteAccount("pw", "tok-1") : UserManager::updateNickname("n", "tok-1")),
                  (ErrorInfo{401, "登录已过期"}));
        EXPECT_FALSE(UserManager::isLogin());
        EXPECT_EQ(SM::_userToken, "");
    }
    signedIn();
    server->script("POST", "/v1/tavlen/user/delete", {Reply::json(R"({"errcode":0})")});
    EXPECT_EQ(await(UserManager::deleteAccount("pw", "tok-1")), (ErrorInfo{0, ""}));
    EXPECT_FALSE(UserManager::isLogin());
}

TEST_F(AccountTest, NicknameChangeWithAndWithoutRecord)
{
    signedIn();
    server->script("POST", "/v1/tavlen/user/update/nickname", {Reply::json(R"({"errcode":0})")});
    // Without a record the typed name is stored in the server's form, so a
    // name that happens to be Base64 ("Lily") still shows as typed.
    for (const QString &typed : {QString("abc"), QString("Lily"), QString::fromUtf8("张三")}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(await(UserManager::updateNickname(typed, "tok-1")), (ErrorInfo{0, ""}));
        EXPECT_EQ(UserManager::_userInfo.nickname, QString::fromLatin1(typed.toUtf8().toBase64()));
        EXPECT_EQ(UserManager::decodeNickname(UserManager::_userInfo.nickname), typed);
    }
    EXPECT_EQ(server->requests().back().body, R"({"nick_name":"张三"})") << "sent as typed";
    spy->clear();
    await(UserManager::updateNickname("abc", "tok-1"));
    EXPECT_TRUE(UserManager::_userInfo.nicknameManual);
    EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(storedRecordJson(), UserManager::_userInfo.toMap().dump());

    server->script("POST", "/v1/tavlen/user/update/nickname",
                   {Reply::json(R"({"errcode":0,"user_info":{"nick_name":"5byg5LiJ","nickname_manual":false}})")});
    await(UserManager::updateNickname("ignored", "tok-1"));
    EXPECT_EQ(UserManager::_userInfo.nickname, "5byg5LiJ");
    EXPECT_FALSE(UserManager::_userInfo.nicknameManual);
}

// ---- A sign-in token from a redirect ---------------------------------------------

TEST_F(AccountTest, RedirectTokenSignsInOnlyOnAGoodAnswer)
{
    struct Case {
        const char *name;
        Reply reply;
        TokenSignIn outcome;
    };
    const Case cases[] = {
        {"good", Reply::json(std::string(R"({"errcode":0,"user_info":)") + kUser + "}"), TokenSignIn::signedIn},
        {"401", 401, TokenSignIn::refused},
        {"404", 404, TokenSignIn::refused},
        {"500", 500, TokenSignIn::unreachable},
        {"server code", Reply::json(R"({"errcode":3,"errmsg":"bad token"})"), TokenSignIn::refused},
        {"no user_info", Reply::json(R"({"errcode":0})"), TokenSignIn::refused},
        {"unreadable user_info", Reply::json(R"({"errcode":0,"user_info":{"id":"77"}})"), TokenSignIn::refused},
        {"signed-out record", Reply::json(R"({"errcode":0,"user_info":{"id":0}})"), TokenSignIn::refused},
        {"not JSON", Reply::json("<html>"), TokenSignIn::refused},
        {"dropped", Reply::dropped(), TokenSignIn::unreachable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signedIn(7, "tok-1");
        const UserInfo before = UserManager::_userInfo;
        server->script("GET", "/v1/tavlen/user/info", {c.reply});
        server->clearRequests();
        EXPECT_EQ(await(UserManager::signInWithToken("candidate-token")), c.outcome);
        EXPECT_EQ(server->requests().at(0).header("Authorization"), "candidate-token");
        if (c.outcome == TokenSignIn::signedIn) {
            EXPECT_EQ(SM::_userToken, "candidate-token");
            EXPECT_EQ(UserManager::_userInfo.id, 77);
            EXPECT_EQ(storedRecordJson(), UserManager::_userInfo.toMap().dump());
            EXPECT_EQ(spy->count(), 1);
        } else {
            // Nothing changes, nobody is signed out.
            EXPECT_EQ(SM::_userToken, "tok-1");
            EXPECT_EQ(UserManager::_userInfo, before);
            EXPECT_EQ(spy->count(), 0);
        }
    }
}

}  // namespace

namespace {

// Screens talk to whatever backend is installed; a reset puts the server back.
TEST_F(AccountTest, RequestsGoToTheInstalledBackend)
{
    auto fake = FakeUserBackend::install();
    fake->results["login"] = {-2, "no such account"};
    fake->held = {"checkEmail"};
    EXPECT_EQ(await(UserManager::login("e@x", "pw")), (ErrorInfo{-2, "no such account"}));
    const QFuture<ErrorInfo> check = UserManager::checkEmail("e@x");
    EXPECT_FALSE(check.isFinished());
    fake->release("checkEmail");
    EXPECT_EQ(await(check), (ErrorInfo{0, ""}));
    ASSERT_EQ(fake->calls.size(), 2u);
    EXPECT_EQ(fake->calls[0].name, "login");
    EXPECT_EQ(fake->calls[0].arguments, (QStringList{"e@x", "pw"}));
    EXPECT_TRUE(server->requests().empty());

    UserManager::reset();
    await(UserManager::checkEmail("e@x"));
    EXPECT_EQ(server->requests().size(), 1u);
}

}  // namespace

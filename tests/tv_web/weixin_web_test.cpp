// The TV's WeChat web dialog over a recording engine and the loopback API
// server: which navigations it takes, the checks on the callback, the code
// exchange and its failures, the log's redactions; and the WeChat SDK's
// answers of the mobile builds with their listeners.
#include "tv_web_fixture.h"

#include "build_config.h"
#include "fakes/fake_api_server.h"
#include "platform/folders.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "web_view.h"
#include "weixin/weixin_manager.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace {

const std::string kSignedIn =
    R"({"errcode":0,"errmsg":"","token":"tok-abcdefghijklmnop","user_info":{"id":1001,"nick_name":"5byg5LiJ",)"
    R"("head_url":"","email":"","phone":"","weixin_id":"wx1","qq":"","has_password":false,"nickname_manual":false}})";

class WeixinWebTest : public TvWebTest {
protected:
    void SetUp() override
    {
        TvWebTest::SetUp();
        UserManager::setBackend(nullptr);  // the real account client, against the loopback server
        server = std::make_unique<FakeApiServer>();
        ApiConfig::setBaseUrl(server->baseUrl());
        tv();
    }
    void TearDown() override
    {
        server.reset();
        TvWebTest::TearDown();
    }

    // Opens the dialog and returns its body.
    _WeChatWebViewDialog *openDialog(bool bind, QFuture<std::optional<bool>> *result)
    {
        *result = showWeChatDialog(window.get(), bind);
        settle();
        return find<_WeChatWebViewDialog>("weChatWebViewDialog");
    }
    QString callback(const QString &query) const { return WeChatWeb::callbackUrl() + query; }
    // Spins until the exchange has ended (the dialog's flag drops or it closes).
    bool exchangeEnded(QPointer<_WeChatWebViewDialog> dialog)
    {
        return waitFor([&] { return !dialog || !dialog->state()->_exchanging; }, 10000);
    }
    QString log(bool bind) const
    {
        QFile f(WeChatWeb::logPath(bind));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<FakeApiServer> server;
};

TEST_F(WeixinWebTest, TextHelpers)
{
    EXPECT_EQ(_redactSecret("12345678"), "<redacted>");
    EXPECT_EQ(_redactSecret("abcd1234wxyz"), "abcd...wxyz");
    EXPECT_EQ(_redactUri("https://a.example/x?code=abcd1234wxyz&state=0"), "https://a.example/x?code=abcd...wxyz&state=0");
    EXPECT_EQ(_redactUri("https://a.example/x?state=0"), "https://a.example/x?state=0");

    EXPECT_EQ(_extractWeChatPayload("  <html><BODY class=\"x\">\n{&quot;errcode&quot;:0,&#34;a&#x22;:&quot;&lt;b&gt; &amp;&quot;}\n</body></html> "),
              R"({"errcode":0,"a":"<b> &"})");
    EXPECT_EQ(_extractWeChatPayload(R"( {"errcode":1} )"), R"({"errcode":1})");

    const QString longBody = R"({"token" : "secret-token", "user_info": {"id": 5, "phone": "13800138000"}, "pad":")"
                             + QString(600, 'x') + "\"}";
    const QString preview = _preview(longBody);
    EXPECT_TRUE(preview.startsWith(R"({"token":"<redacted>", "user_info":"<redacted>", "pad":")")) << preview.toStdString();
    EXPECT_EQ(preview.size(), 503);
    EXPECT_TRUE(preview.endsWith("..."));
    EXPECT_FALSE(preview.contains("secret-token"));
    EXPECT_FALSE(preview.contains("13800138000"));
    EXPECT_EQ(_preview(" a \n\t b "), "a b");

    struct Case {
        QString url;
        bool callback;
    } cases[] = {
        {WeChatWeb::callbackUrl(), true},
        {WeChatWeb::callbackUrl() + "?code=1&state=0&extra=2#frag", true},
        {server->baseUrl() + "/v1/tavlen/user/weixin/web/other?code=1", false},
        {"https://elsewhere.example/v1/tavlen/user/weixin/web/callback?code=1", false},
        {"not a url at all", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(_isWeChatCallback(c.url), c.callback) << c.url.toStdString();

    // The QR-connect address names the app, the encoded callback and the state.
    WeChatWeb::setQrConnectBaseForTests("https://open.example");
    const QString qr = WeChatWeb::qrConnectUrl("0");
    EXPECT_TRUE(qr.startsWith("https://open.example/connect/qrconnect?appid=")) << qr.toStdString();
    EXPECT_TRUE(qr.contains("&redirect_uri=" + QUrl::toPercentEncoding(WeChatWeb::callbackUrl()) + "&response_type=code&scope=snsapi_login&state=0#wechat_redirect"))
        << qr.toStdString();
}

TEST_F(WeixinWebTest, DialogTakesOnlyTheCallbackAndChecksIt)
{
    QFuture<std::optional<bool>> result;
    QPointer<_WeChatWebViewDialog> dialog = openDialog(false, &result);
    ASSERT_TRUE(dialog);
    const QString state = dialog->expectedState;
    EXPECT_EQ(dialog->webView()->params.diagnosticTag.value_or(""), "wendlow");
    EXPECT_EQ(dialog->webView()->params.loadTimeoutMs, 20000);
    EXPECT_TRUE(dialog->webView()->params.showTimeoutError);
    ASSERT_TRUE(engine());
    EXPECT_TRUE(engine()->settings.interceptNavigation);

    // Another page loads; the callback never does.
    EXPECT_TRUE(engine()->navigate(QUrl("https://" + QString::fromUtf8(BuildConfig::wechatOpenHost) + "/connect/next")));
    struct Case {
        const char *name;
        QString query;
        QString toast;
        QString logged;
    } cases[] = {
        {"no code", "?state=" + state, "微信登录未返回授权码", "callback missing code url="},
        {"empty code", "?code=&state=" + state, "微信登录未返回授权码", "callback missing code url="},
        {"empty state", "?code=abc", "微信登录状态校验失败", "state mismatch expected=" + state + " actual= url="},
        {"foreign state", "?code=abc&state=77", "微信登录状态校验失败", "state mismatch expected=" + state + " actual=77 url="},
        // What the state was before each sign-in had its own.
        {"the fixed state", "?code=abc&state=0", "微信登录状态校验失败", "state mismatch expected=" + state + " actual=0 url="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engine()->navigate(QUrl(callback(c.query))));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(log(false).contains(c.logged));
        EXPECT_FALSE(dialog->state()->_exchanging);
    }
    EXPECT_TRUE(server->requests().empty());
    EXPECT_FALSE(result.isFinished());
    // The close button ends it with false.
    press("weChatClose");
    ASSERT_TRUE(result.isFinished());
    EXPECT_EQ(result.result(), std::optional<bool>(false));
}

TEST_F(WeixinWebTest, ExchangeSignsInAndClosesWithTrue)
{
    server->script("GET", "/v1/tavlen/user/login/weixin", {FakeApiServer::Reply(200, "<html><body>" + kSignedIn + "</body></html>")});
    StatManager::_appVersion = "";
    StatManager::_deviceId = "dev-1";
    SettingsManager::_channel = "kenmora";
    QFuture<std::optional<bool>> result;
    QPointer<_WeChatWebViewDialog> dialog = openDialog(false, &result);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(engine()->navigate(QUrl(callback("?code=abcd1234wxyz&state=" + dialog->expectedState + "#wechat_redirect"))));
    // While the exchange runs, every navigation is refused.
    EXPECT_FALSE(engine()->navigate(QUrl("https://open.example/other")));
    ASSERT_TRUE(waitFor([&] { return result.isFinished(); }, 10000));
    EXPECT_EQ(result.result(), std::optional<bool>(true));
    EXPECT_TRUE(UserManager::isLogin());
    EXPECT_EQ(UserManager::_userInfo.id, 1001);
    EXPECT_EQ(SettingsManager::_userToken, "tok-abcdefghijklmnop");

    const auto requests = server->requestsTo("/v1/tavlen/user/login/weixin");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryKeys(),
              (std::vector<std::string>{"code", "state", "version", "device_id", "channel", "platform", "app_version"}));
    EXPECT_EQ(requests[0].queryValue("state"), "0");  // the server still learns a sign-in by "0"
    EXPECT_EQ(requests[0].queryValue("version"), "desktop");
    EXPECT_EQ(requests[0].queryValue("platform"), "4");
    EXPECT_EQ(requests[0].queryValue("device_id"), "dev-1");
    EXPECT_FALSE(requests[0].hasHeader("authorization"));
    // The log never holds the code, the token or the record.
    const QString lines = log(false);
    EXPECT_TRUE(lines.contains("callback code=abcd...wxyz state="));
    EXPECT_TRUE(lines.contains("exchange login uri="));
    EXPECT_FALSE(lines.contains("abcd1234wxyz"));
    EXPECT_FALSE(lines.contains("tok-abcdefghijklmnop"));
    EXPECT_FALSE(lines.contains("5byg5LiJ"));
    EXPECT_TRUE(lines.contains("loginByWeixin code=0"));
}

TEST_F(WeixinWebTest, FailedExchangesKeepTheDialogOpenForAnotherTry)
{
    struct Case {
        const char *name;
        FakeApiServer::Reply reply;
        QString toast;
    } cases[] = {
        {"status 502", FakeApiServer::Reply(502, "bad gateway"), "网络错误(502)"},
        {"errcode missing", FakeApiServer::Reply::json(R"({"errmsg":"expired code"})"), "expired code"},
        {"errcode missing, no message", FakeApiServer::Reply::json(R"({"x":1})"), "未知错误"},
        {"errcode as text", FakeApiServer::Reply::json(R"({"errcode":"40029","errmsg":"invalid code"})"), "invalid code"},
        {"not JSON", FakeApiServer::Reply(200, "<html><body>oops</body></html>"), "操作异常"},
        {"rejected by the account client", FakeApiServer::Reply::json(R"({"errcode":0,"token":5})"), "操作失败"},
        {"dropped", FakeApiServer::Reply::dropped(), "操作异常"},
    };
    QFuture<std::optional<bool>> result;
    QPointer<_WeChatWebViewDialog> dialog = openDialog(false, &result);
    ASSERT_TRUE(dialog);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->script("GET", "/v1/tavlen/user/login/weixin", {c.reply});
        EXPECT_FALSE(engine()->navigate(QUrl(callback("?code=code-123456789&state=" + dialog->expectedState))));
        ASSERT_TRUE(exchangeEnded(dialog));
        settle();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(result.isFinished());
        EXPECT_FALSE(UserManager::isLogin());
    }
    EXPECT_TRUE(log(false).contains("exchange errcode=-9999 errmsg=expired code"));
}

TEST_F(WeixinWebTest, BindNeedsASignedInUserAndSendsItsToken)
{
    QFuture<std::optional<bool>> refused = showWeChatDialog(window.get(), true);
    ASSERT_TRUE(refused.isFinished());
    EXPECT_EQ(refused.result(), std::optional<bool>(false));
    EXPECT_EQ(toast(), "请先登录账号");
    EXPECT_EQ(find("weChatWebViewDialog"), nullptr);

    UserManager::_userInfo.id = 42;
    SettingsManager::_userToken = "bind-token";
    server->script("GET", "/v1/tavlen/user/bind/weixin",
                   {FakeApiServer::Reply::json(R"({"errcode":0,"errmsg":"","user_info":{"weixin_id":"wx42"}})")});
    QFuture<std::optional<bool>> result;
    QPointer<_WeChatWebViewDialog> dialog = openDialog(true, &result);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->webView()->params.diagnosticTag.value_or(""), "wechat_bind");
    EXPECT_FALSE(engine()->navigate(QUrl(callback("?code=bindcode1234&state=42"))));  // the user id is no longer the state
    EXPECT_EQ(toast(), "微信登录状态校验失败");
    EXPECT_FALSE(engine()->navigate(QUrl(callback("?code=bindcode1234&state=" + dialog->expectedState))));
    ASSERT_TRUE(waitFor([&] { return result.isFinished(); }, 10000));
    EXPECT_EQ(result.result(), std::optional<bool>(true));
    const auto requests = server->requestsTo("/v1/tavlen/user/bind/weixin");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("authorization"), "bind-token");
    EXPECT_EQ(requests[0].queryValue("state"), "42");  // what the server sees is unchanged
    EXPECT_FALSE(log(true).contains("bind-token"));
}

TEST_F(WeixinWebTest, EachSignInHasItsOwnUnguessableState)
{
    QStringList states;
    for (int i = 0; i < 3; ++i) {
        QFuture<std::optional<bool>> result;
        QPointer<_WeChatWebViewDialog> dialog = openDialog(i == 2, &result);
        if (i == 2) {  // binding asks for a signed-in user first
            ASSERT_FALSE(dialog);
            UserManager::_userInfo.id = 42;
            dialog = openDialog(true, &result);
        }
        ASSERT_TRUE(dialog);
        const QString state = dialog->expectedState;
        static const QRegularExpression hex("^[0-9a-f]{32}$");
        EXPECT_TRUE(hex.match(state).hasMatch()) << state.toStdString();
        // The QR page gets it, and only it comes back.
        EXPECT_TRUE(dialog->url.contains("&state=" + state + "#wechat_redirect")) << dialog->url.toStdString();
        states << state;
        press("weChatClose");
        ASSERT_TRUE(result.isFinished());
        settle();
    }
    states.removeDuplicates();
    EXPECT_EQ(states.size(), 3);
    EXPECT_TRUE(server->requests().empty());
}

// --- the WeChat SDK's answers -------------------------------------------------

class RecordingBridge : public WeChatSdkBridge {
public:
    void sendAuthRequest(const QString &state) override { sent << state; }
    void setResponseListener(std::function<void(const WeChatResponse &)> l) override { listener = std::move(l); }
    QStringList sent;
    std::function<void(const WeChatResponse &)> listener;
};

TEST_F(WeixinWebTest, SdkAnswersReachTheListenersAndToasts)
{
    auto bridge = std::make_shared<RecordingBridge>();
    WeixinManager::setWeChatSdkForTests(bridge);
    ASSERT_TRUE(bridge->listener);
    std::vector<std::string> heard;
    auto success = std::make_shared<std::function<void()>>([&heard] { heard.push_back("success"); });
    auto error = std::make_shared<std::function<void(const std::optional<QString> &)>>(
        [&heard](const std::optional<QString> &m) { heard.push_back("error:" + m.value_or("(none)").toStdString()); });
    WeixinManager::addLoginSuccessListener(success);
    WeixinManager::addLoginErrorListener(error);

    struct Case {
        const char *name;
        WeChatResponse response;
        QString toast;
        std::vector<std::string> heard;
    } cases[] = {
        {"cancelled", {WeChatResponse::Kind::auth, "SendAuthResponse", -2, std::nullopt, "login"}, "已取消", {"error:已取消"}},
        {"denied", {WeChatResponse::Kind::auth, "SendAuthResponse", -4, std::nullopt, "login"}, "已拒绝授权", {"error:已拒绝授权"}},
        {"failed", {WeChatResponse::Kind::auth, "SendAuthResponse", -1, std::nullopt, "login"}, "授权失败(-1)", {"error:授权失败(-1)"}},
        {"empty code", {WeChatResponse::Kind::auth, "SendAuthResponse", 0, QString(""), "login"}, "授权码为空", {"error:授权码为空"}},
        {"bind while signed out", {WeChatResponse::Kind::auth, "SendAuthResponse", 0, QString("c0de"), "bind"}, "请先登录账号", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        bridge->listener(c.response);
        settle();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_TRUE(server->requests().empty());

    // A sign-in answer: the code goes to the server, the listeners hear the success.
    server->script("GET", "/v1/tavlen/user/login/weixin_app", {FakeApiServer::Reply::json(kSignedIn)});
    heard.clear();
    QFuture<void> login = WeixinManager::_handleWeixinLogin("app-code");
    ASSERT_TRUE(waitFor([&] { return login.isFinished(); }, 10000));
    EXPECT_EQ(heard, std::vector<std::string>{"success"});
    const auto requests = server->requestsTo("/v1/tavlen/user/login/weixin_app");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryKeys(), (std::vector<std::string>{"code", "device_id", "channel", "platform", "app_version"}));
    EXPECT_FALSE(requests[0].hasHeader("authorization"));
    EXPECT_TRUE(UserManager::isLogin());

    // Removed listeners hear nothing more.
    WeixinManager::removeLoginSuccessListener(success);
    WeixinManager::removeLoginErrorListener(error);
    heard.clear();
    bridge->listener({WeChatResponse::Kind::auth, "SendAuthResponse", -2, std::nullopt, "login"});
    EXPECT_TRUE(heard.empty());
}

TEST_F(WeixinWebTest, ListenerThatThrowsLeavesTheOthersRunning)
{
    std::vector<std::string> heard;
    auto first = std::make_shared<std::function<void()>>([] { throw std::runtime_error("boom"); });
    std::shared_ptr<std::function<void()>> second;
    second = std::make_shared<std::function<void()>>([&heard, &second] {
        heard.push_back("second");
        WeixinManager::removeLoginSuccessListener(second);  // may remove itself while called
    });
    auto third = std::make_shared<std::function<void()>>([&heard] { heard.push_back("third"); });
    WeixinManager::addLoginSuccessListener(first);
    WeixinManager::addLoginSuccessListener(second);
    WeixinManager::addLoginSuccessListener(third);
    WeixinManager::_notifyLoginSuccess();
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "third"}));
    heard.clear();
    WeixinManager::_notifyLoginSuccess();
    EXPECT_EQ(heard, std::vector<std::string>{"third"});
}

}  // namespace

#include "settings/json_file_store.h"
#include "user/sign_in_fixture.h"
#include "user/user_manager.h"
#include "weixin/weixin_manager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Debug lines written while alive.
class DebugCapture {
public:
    DebugCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            lines() << text;
        });
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    QString all() const { return lines().join('\n'); }

private:
    QtMessageHandler m_previous;
};

class WeixinReplyTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        spy = std::make_unique<QSignalSpy>(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed);
    }
    void TearDown() override
    {
        spy.reset();
        SignInTest::TearDown();
    }
    ErrorInfo await(QFuture<ErrorInfo> f)
    {
        EXPECT_TRUE(TestSupport::waitFor([&] { return f.isFinished(); }));
        return f.isFinished() && f.resultCount() ? f.result() : ErrorInfo{99, "unfinished"};
    }
    void await(QFuture<void> f) { EXPECT_TRUE(TestSupport::waitFor([&] { return f.isFinished(); })); }
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(WeixinReplyTest, SignInReplies)
{
    const QString user = R"({"id":5,"email":null,"head_url":"h","nick_name":"n","phone":"138","weixin_id":"wx",)"
                         R"("qq":"q","has_password":true,"nickname_manual":"1"})";
    struct Case {
        const char *name;
        QString text;
        qint64 errcode;
        bool stored;  // token and record written, notified when user_info came
        bool withUser;
    };
    const Case cases[] = {
        {"token and user", R"({"errcode":0,"token":"tk-1","user_info":)" + user + "}", 0, true, true},
        {"quotes escaped", R"(  {\"errcode\":0,\"token\":\"tk-1\",\"user_info\":{\"id\":5,\"phone\":\"138\"}}  )", 0,
         true, true},
        // A success that names no user is no sign-in.
        {"token without user_info", R"({"errcode":0,"token":"tk-1"})", 1, false, false},
        {"user without token", R"({"errcode":0,"user_info":)" + user + "}", 1, false, false},
        {"empty token", R"({"errcode":0,"token":"","user_info":)" + user + "}", 1, false, false},
        {"token with a line break", R"({"errcode":0,"token":"tk\r\n1","user_info":)" + user + "}", 1, false, false},
        {"user id 0", R"({"errcode":0,"token":"tk-1","user_info":{"id":0}})", 1, false, false},
        {"negative user id", R"({"errcode":0,"token":"tk-1","user_info":{"id":-5}})", 1, false, false},
        {"empty user_info", R"({"errcode":0,"token":"tk-1","user_info":{}})", 1, false, false},
        {"errcode as text", R"({"errcode":"0","token":"tk-1"})", 1, false, false},
        {"no errcode", R"({"token":"tk-1"})", -1, false, false},
        {"server code", R"({"errcode":40029,"errmsg":"bad code","token":"tk-1"})", 40029, false, false},
        {"not an object", R"(["errcode",0])", 1, false, false},
        {"in body tags", R"(<html><body>{"errcode":0,"token":"tk-1"}</body></html>)", 1, false, false},
        {"entity escaped", R"({&quot;errcode&quot;:0})", 1, false, false},
        {"blank", "  ", 1, false, false},
        // Values of the wrong type fail before anything is assigned.
        {"token a number", R"({"errcode":0,"token":42,"user_info":)" + user + "}", 1, false, false},
        {"id as text", R"({"errcode":0,"token":"tk-1","user_info":{"id":"5"}})", 1, false, false},
        {"phone a number", R"({"errcode":0,"token":"tk-1","user_info":{"id":5,"phone":138}})", 1, false, false},
        {"user_info a list", R"({"errcode":0,"token":"tk-1","user_info":[1]})", 1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::_userInfo = UserInfo{};
        UserManager::_userInfo.nickname = "before";
        await(SettingsManager::setUserToken("old"));
        spy->clear();
        DebugCapture debug;
        const ErrorInfo r = await(UserManager::loginByWeixin(c.text));
        EXPECT_EQ(r.errcode, c.errcode);
        EXPECT_EQ(SettingsManager::_userToken, c.stored ? "tk-1" : "old");
        if (c.withUser) {
            EXPECT_EQ(UserManager::_userInfo.id, 5);
            EXPECT_EQ(UserManager::_userInfo.email, "");
            EXPECT_EQ(UserManager::_userInfo.phone, "138");
            EXPECT_FALSE(spy->isEmpty());
        } else {
            EXPECT_EQ(UserManager::_userInfo.id, 0);
            EXPECT_EQ(UserManager::_userInfo.nickname, "before");
            EXPECT_TRUE(spy->isEmpty());
        }
        // Neither the token nor the record reaches the diagnostics.
        EXPECT_FALSE(debug.all().contains("tk-1")) << debug.all().toStdString();
        EXPECT_FALSE(debug.all().contains("wx")) << debug.all().toStdString();
    }
}

// Listeners of the sign-in (the clock page's forced focus sync) find the new
// token in place; a token that cannot be saved is no sign-in.
TEST_F(WeixinReplyTest, SignInIsTakenOnlyOnceTheTokenIsStored)
{
    const QString reply = R"({"errcode":0,"token":"tk-2","user_info":{"id":6,"phone":"139"}})";
    UserManager::_userInfo = UserInfo{};
    await(SettingsManager::setUserToken("old"));
    QStringList tokensSeen;
    QObject context;
    QObject::connect(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed, &context, [&](bool) {
        if (UserManager::isLogin())
            tokensSeen << SettingsManager::_userToken;
    });
    {
        JsonFileStore::setWriteFault([](const QString &path) {
            return path.endsWith("tavlen_user.json") ? QStringLiteral("disk full") : QString();
        });
        const ErrorInfo r = await(UserManager::loginByWeixin(reply));
        JsonFileStore::setWriteFault({});
        EXPECT_NE(r.errcode, 0);
        EXPECT_TRUE(r.errmsg.contains("disk full")) << r.errmsg.toStdString();
        EXPECT_FALSE(UserManager::isLogin());
        EXPECT_EQ(SettingsManager::_userToken, "old");
        EXPECT_TRUE(tokensSeen.isEmpty());
    }
    EXPECT_EQ(await(UserManager::loginByWeixin(reply)).errcode, 0);
    EXPECT_EQ(UserManager::_userInfo.id, 6);
    ASSERT_FALSE(tokensSeen.isEmpty());
    for (const QString &t : tokensSeen)
        EXPECT_EQ(t, "tk-2");
}

TEST_F(WeixinReplyTest, BindReplies)
{
    struct Case {
        const char *name;
        QString text;
        ErrorInfo result;
        bool refreshed;
    };
    const Case cases[] = {
        {"entity escaped in a body", R"(<body>{&quot;errcode&quot;:0,&quot;user_info&quot;:{&quot;phone&quot;:&quot;139&quot;}}</body>)",
         {0, {}}, false},
        // Backslash-quotes are undone before decoding, so a JSON text that holds
        // the reply writes its quotes as \u0022.
        {"JSON text holding JSON", R"("{\u0022errcode\u0022:0,\u0022user_info\u0022:{\u0022phone\u0022:\u0022139\u0022}}")",
         {0, {}}, false},
        {"capital body tag with attributes", R"(<HTML><BODY class="x">{"errcode":0,"user_info":{"phone":"139"}}</Body></HTML>)",
         {0, {}}, false},
        {"body not closed", R"(<body>{"errcode":0,"user_info":{"phone":"139"}})", {-1, "绑定失败"}, false},
        {"not JSON", "<html>oops</html>", {-1, "绑定失败"}, false},
        {"a number", "42", {-1, "绑定失败"}, false},
        {"server code and errmsg", R"({"errcode":7,"errmsg":"taken","msg":"other"})", {7, "taken"}, false},
        {"server code and msg", R"({"errcode":"7","msg":"other"})", {7, "other"}, false},
        {"server code alone", R"({"errcode":8})", {8, {}}, false},
        {"no errcode", R"({"user_info":{}})", {-1, {}}, false},
        {"no user_info: refresh", R"({"errcode":0,"token":"ignored"})", {0, {}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::_userInfo = UserInfo{};
        UserManager::_userInfo.id = 3;
        UserManager::_userInfo.email = "keep@x.cn";
        await(SettingsManager::setUserToken("tok"));
        backend->calls.clear();
        const ErrorInfo r = await(UserManager::applyWeixinBindResponse(c.text, "tok"));
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(SettingsManager::_userToken, "tok");
        if (c.result.ok() && !c.refreshed)
            EXPECT_EQ(UserManager::_userInfo.phone, "139");
        EXPECT_EQ(UserManager::_userInfo.email, "keep@x.cn");
        EXPECT_EQ(backend->calls.size(), c.refreshed ? 1u : 0u);
        if (c.refreshed)
            EXPECT_EQ(backend->calls[0].arguments, QStringList{"tok"});
    }
}

TEST_F(WeixinReplyTest, BindPatchReadsLenientlyAndRefreshFailureIsTheResult)
{
    UserManager::_userInfo.email = "keep@x.cn";
    EXPECT_TRUE(await(UserManager::applyWeixinBindResponse(
                          R"({"errcode":"0","user_info":{"id":"42","has_password":"TRUE"}})", "tok"))
                    .ok());
    EXPECT_EQ(UserManager::_userInfo.id, 42);
    EXPECT_TRUE(UserManager::_userInfo.hasPassword);
    EXPECT_FALSE(spy->isEmpty());

    UserManager::_userInfo.phone = "138";
    EXPECT_TRUE(await(UserManager::applyWeixinBindResponse(R"({"errcode":0,"user_info":{"phone":null}})", "tok")).ok());
    EXPECT_EQ(UserManager::_userInfo.phone, "");
    EXPECT_EQ(UserManager::_userInfo.email, "keep@x.cn");
    EXPECT_EQ(UserManager::_userInfo.id, 42);

    backend->results["requestUserInfo"] = {401, "expired"};
    EXPECT_EQ(await(UserManager::applyWeixinBindResponse(R"({"errcode":0})", "tok")), (ErrorInfo{401, "expired"}));
}

TEST_F(WeixinReplyTest, PayloadUnwrapping)
{
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"  {\"a\":1}  ", "{\"a\":1}"},
        {"<body> x </body>", "x"},
        {"<BODY id=1>y</BODY>", "y"},
        {"<body>z", "<body>z"},
        {"&amp;lt;", "<"},  // "&amp;" first, then "&lt;"
        {"&#34;&#x22;&quot;\\\"", "\"\"\"\""},
        {"&gt;&LT;", ">&LT;"},  // entities are case-sensitive
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserManager::_extractWeixinPayload(c.in), c.out) << c.in.toStdString();
}

TEST_F(WeixinReplyTest, DiagnosticsMaskTokenAndRecord)
{
    EXPECT_EQ(UserManager::_maskWeixinReply(R"({"errcode":0,"token" : "abc\"d","user_info":{"id":1,"n":{"x":"}"}},"z":1})"),
              R"({"errcode":0,"token":"<redacted>","user_info":"<redacted>","z":1})");
    EXPECT_EQ(UserManager::_maskWeixinReply(R"({"user_info":{"id":1)"), R"({"user_info":"<redacted>")");
    // Every form the reply readers accept: escaped quotes, quote entities in
    // an HTML body, a document inside a JSON text.
    for (const QString &reply :
         {QString(R"({\"errcode\":0,\"token\":\"secret-tk\",\"user_info\":{\"weixin_id\":\"secret-wx\"}})"),
          QString(R"(<html><body>{&quot;token&quot;:&quot;secret-tk&quot;,&quot;user_info&quot;:{&quot;weixin_id&quot;:&quot;secret-wx&quot;}}</body></html>)"),
          QString(R"({&#34;token&#34;: &#34;secret-tk&#34;, &#x22;user_info&#x22;:{&#X22;id&#X22;:&#X22;secret-wx&#X22;}})"),
          QString(R"({&QUOT;token&QUOT;:&QUOT;secret-tk&QUOT;,&#034;user_info&#034;:&#034;secret-wx&#034;})"),
          QString(R"("{\"token\":\"secret-tk\",\"user_info\":{\"id\":\"secret-wx\"}}")"),
          QString(R"({\u0022token\u0022:\u0022secret-tk\u0022,\u0022user_info\u0022:\u0022secret-wx\u0022})"),
          QString(R"({&amp;quot;token&amp;quot;:&amp;quot;secret-tk&amp;quot;,"user_info":"secret-wx"})")}) {
        const QString masked = UserManager::_maskWeixinReply(reply);
        EXPECT_FALSE(masked.contains("secret")) << reply.toStdString() << " -> " << masked.toStdString();
    }
}

TEST_F(WeixinReplyTest, InitMarksItselfOnce)
{
    DebugCapture debug;
    EXPECT_TRUE(WeixinManager::init().isFinished());
    EXPECT_TRUE(WeixinManager::initialized());
    WeixinManager::init();
    const QStringList lines = DebugCapture::lines().filter("Weixin", Qt::CaseInsensitive);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("_initialized=false"));
    EXPECT_TRUE(lines[1].endsWith("_initialized=true"));
    EXPECT_EQ(lines[2], "WeixinManager 已初始化，跳过");
}

}  // namespace

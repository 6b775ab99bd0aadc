// The web view with the real engine under Xvfb. The first test must run
// first: it checks that nothing of Qt WebEngine is in the process before the
// first web view. TAVLEN_GRAB_DIR keeps a screen picture of the TV's WeChat
// dialog over the QR stand-in page.
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_api_server.h"
#include "generated/intl/s.h"
#include "platform/folders.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/api_client.h"
#include "user/user_manager.h"
#include "utils/toast.h"
#include "web/web_engine.h"
#include "web_view.h"
#include "weixin/weixin_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWindow>
#include <unistd.h>

namespace {

bool webEngineMapped()
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

class WebViewX11Test : public TestSupport::IsolatedTest {
protected:
    static void SetUpTestSuite()
    {
        // Chromium will not run its sandbox as root; the test machine runs as root.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SettingsManager::init(RunMode::settings);
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        server = std::make_unique<FakeApiServer>();
        ApiConfig::setBaseUrl(server->baseUrl());
        WeChatWeb::setQrConnectBaseForTests(server->baseUrl());
        StatManager::overrideLayoutForTests(StatManager::Layout{true, false, true});
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        server.reset();
        WeChatWeb::setQrConnectBaseForTests({});
        StatManager::overrideLayoutForTests(std::nullopt);
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
    }
    void grabScreen(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window->screen()->grabWindow(window->winId()).save(dir + QLatin1Char('/') + name);
    }

    std::unique_ptr<FakeApiServer> server;
    std::unique_ptr<QWidget> window;
};

TEST_F(WebViewX11Test, EngineLoadsOnFirstUseAndShowsAPolicyPage)
{
    EXPECT_FALSE(webEngineMapped());
    EXPECT_FALSE(WebEngineLoader::loaded());
    server->scriptPolicyPages();
    QFuture<QVariant> route = showPolicyWebPage(window.get(), server->baseUrl() + "/en/privacy.html", "Privacy");
    auto *view = window->findChild<MyWebView *>("myWebView");
    ASSERT_TRUE(view);
    EXPECT_TRUE(WebEngineLoader::loaded());
    EXPECT_TRUE(webEngineMapped());
    ASSERT_TRUE(view->state()->_controller) << view->state()->_errorMessage.toStdString();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !view->state()->_loading; }, 60000));
    EXPECT_FALSE(view->state()->_hasError);
    EXPECT_EQ(server->requestsTo("/en/privacy.html").size(), 1u);
}

TEST_F(WebViewX11Test, TvWeChatDialogSignsInEndToEnd)
{
    server->scriptWeChatQrConnect("qr-code-123456789", std::nullopt, 1500);
    server->script("GET", "/v1/tavlen/user/login/weixin",
                   {FakeApiServer::Reply(200, R"(<html><body>{&quot;errcode&quot;:0,&quot;errmsg&quot;:&quot;&quot;,)"
                                              R"(&quot;token&quot;:&quot;tv-token-0123456789&quot;,&quot;user_info&quot;:)"
                                              R"({&quot;id&quot;:2002,&quot;nick_name&quot;:&quot;5byg5LiJ&quot;}}</body></html>)")});
    QFuture<std::optional<bool>> result = showWeChatDialog(window.get(), false);
    auto *dialog = window->findChild<_WeChatWebViewDialog *>("weChatWebViewDialog");
    ASSERT_TRUE(dialog);
    // The QR page is up before it moves on: a picture of the dialog.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !dialog->webView()->state()->_loading; }, 60000));
    TestSupport::waitFor([] { return false; }, 500);
    grabScreen("tv-wechat-dialog.png");
    ASSERT_TRUE(TestSupport::waitFor([&] { return result.isFinished(); }, 30000));
    EXPECT_EQ(result.result(), std::optional<bool>(true));
    EXPECT_TRUE(UserManager::isLogin());
    EXPECT_EQ(UserManager::_userInfo.id, 2002);
    const auto qr = server->requestsTo("/connect/qrconnect");
    ASSERT_EQ(qr.size(), 1u);
    // The QR page got this sign-in's own state; the server still learns a sign-in by "0".
    EXPECT_EQ(qr[0].queryValue("state").size(), 32u);
    EXPECT_NE(qr[0].queryValue("state"), "0");
    EXPECT_EQ(qr[0].queryValue("redirect_uri"), WeChatWeb::callbackUrl().toStdString());
    const auto exchange = server->requestsTo("/v1/tavlen/user/login/weixin");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].queryValue("code"), "qr-code-123456789");
    EXPECT_EQ(exchange[0].queryValue("state"), "0");
    // The callback itself was never loaded from the server.
    EXPECT_TRUE(server->requestsTo("/v1/tavlen/user/weixin/web/callback").empty());
}

TEST_F(WebViewX11Test, CallbackWithoutCodeOrWithAForeignStateKeepsTheDialogOpen)
{
    struct Case {
        const char *name;
        std::string code;
        std::optional<std::string> state;
        QString toast;
    } cases[] = {
        {"no code", "", std::nullopt, "微信登录未返回授权码"},
        {"foreign state", "qr-code-1", std::string("999"), "微信登录状态校验失败"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->scriptWeChatQrConnect(c.code, c.state);
        QFuture<std::optional<bool>> result = showWeChatDialog(window.get(), false);
        ASSERT_TRUE(TestSupport::waitFor([&] { return AppToast::currentText() == c.toast; }, 30000));
        EXPECT_FALSE(result.isFinished());
        EXPECT_TRUE(server->requestsTo("/v1/tavlen/user/login/weixin").empty());
        OverlayHost::of(window.get())->top()->finish();
        ASSERT_TRUE(TestSupport::waitFor([&] { return result.isFinished(); }, 5000));
        EXPECT_FALSE(result.result().has_value());
    }
}

// The page stays on our hosts with the real engine: a foreign host (here
// "localhost", while our server is 127.0.0.1) is never asked, whether the
// page goes there itself, frames it or opens it in a window; each refusal is
// logged. Another scheme never leaves the page (the engine ends that load
// itself, unloaded).
TEST_F(WebViewX11Test, PagesStayOnOurHosts)
{
    FakeApiServer foreign;
    FakeApiServer::Reply away(200, "<html><body>away</body></html>");
    away.contentType = "text/html";
    foreign.setDefaultReply(away);
    const std::string there = "http://localhost:" + std::to_string(foreign.port());
    struct Case {
        const char *name;
        std::string body;
        std::string refused;  // the address the log names
        std::string logged;   // or the line that ends the attempt
    } cases[] = {
        {"the page goes there", "<script>location.href='" + there + "/nav';</script>", there + "/nav", ""},
        {"a sub-frame", "<iframe src='" + there + "/frame'></iframe>", there + "/frame", ""},
        {"window.open", "<script>window.open('" + there + "/popup');</script>", there + "/popup", ""},
        {"another scheme", "<script>location.href='mailto:someone@example.com';</script>", "",
         "load finished ok=false"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        foreign.clearRequests();
        const std::string path = "/hosts-" + std::to_string(++n) + ".html";
        FakeApiServer::Reply page(200, "<html><body><p>ours</p>" + c.body + "</body></html>");
        page.contentType = "text/html";
        server->script("GET", path, {page});
        MyWebView::Params p;
        p.url = server->baseUrl() + QString::fromStdString(path);
        p.diagnosticTag = QStringLiteral("webview_hosts");  // pages may open windows by script, and the log tells
        p.loadTimeoutMs = 120000;
        auto *view = new MyWebView(p, window.get());
        view->resize(600, 400);
        view->show();
        const QString logPath = view->state()->_diagnosticLogPath();
        const QString refused = QString::fromStdString(c.refused);
        const bool logged = TestSupport::waitFor(
            [&] {
                QFile log(logPath);
                if (!log.open(QIODevice::ReadOnly))
                    return false;
                for (const QString &line : QString::fromUtf8(log.readAll()).split('\n'))
                    if (c.refused.empty() ? line.endsWith(QString::fromStdString(c.logged))
                                          : line.contains(" refused ") && line.endsWith("url=" + refused))
                        return true;
                return false;
            },
            30000);
        EXPECT_TRUE(logged);
        EXPECT_EQ(server->requestsTo(path).size(), 1u);
        EXPECT_TRUE(foreign.requests().empty());
        EXPECT_FALSE(view->state()->_hasError);
        ASSERT_TRUE(view->state()->_controller);
        EXPECT_EQ(view->state()->_controller->url(), QUrl(p.url));  // still our page
        delete view;
    }
}

}  // namespace

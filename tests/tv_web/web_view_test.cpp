// The in-app web view over a recording engine: the load time-out in each of
// its cases, the error panel and retry, the reload fallbacks, the schemes it
// refuses, and the diagnostics log (its file name, lines and what a blank
// tag leaves out).
#include "tv_web_fixture.h"

#include "build_config.h"
#include "fakes/fake_platform.h"
#include "platform/folders.h"
#include "user/api_client.h"
#include "utils/page_route.h"
#include "web_view.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class WebViewTest : public TvWebTest {
protected:
    MyWebView *open(MyWebView::Params p)
    {
        auto *view = new MyWebView(std::move(p), window.get());
        view->resize(600, 400);
        view->show();
        settle();
        return view;
    }
    static MyWebView::Params params(std::optional<QString> tag = std::nullopt, bool showTimeoutError = true,
                                    int timeoutMs = 20000)
    {
        MyWebView::Params p;
        p.url = "https://qr.example/connect";
        p.diagnosticTag = std::move(tag);
        p.showTimeoutError = showTimeoutError;
        p.loadTimeoutMs = timeoutMs;
        return p;
    }
    QStringList logLines(const QString &tag) const
    {
        QFile f(Folders::temp() + "/tavlen_" + tag + "_webview.log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    static bool anyEndsWith(const QStringList &lines, const QString &tail)
    {
        for (const QString &l : lines)
            if (l.endsWith(tail))
                return true;
        return false;
    }
};

TEST_F(WebViewTest, TimeOutShowsTheErrorPanelOnlyWhileStillLoading)
{
    struct Case {
        const char *name;
        bool showTimeoutError;
        std::function<void(MyWebView *&)> before;  // what happens before the time-out
        bool errorShown;
    } cases[] = {
        {"never loads", true, [](MyWebView *&) {}, true},
        {"never loads, no error wanted", false, [](MyWebView *&) {}, false},
        {"loaded first", true, [this](MyWebView *&) { engine()->finishLoading(true); }, false},
        {"disposed first", true, [](MyWebView *&view) { delete view; view = nullptr; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MyWebView *view = open(params("wendlow", c.showTimeoutError));
        ASSERT_TRUE(engine());
        EXPECT_TRUE(view->state()->progressIndicator()->isVisibleTo(view));
        c.before(view);
        timers->advance(20000);
        settle();
        if (!view)
            continue;  // nothing left to act on, and nothing crashed
        _MyWebViewState *state = view->state();
        EXPECT_FALSE(state->_loading);
        EXPECT_FALSE(state->progressIndicator()->isVisibleTo(view));
        EXPECT_EQ(state->_hasError, c.errorShown);
        EXPECT_EQ(state->errorPanel()->isVisibleTo(view), c.errorShown);
        if (c.errorShown) {
            EXPECT_EQ(state->_errorMessage, "WebView 加载超时\n日志: " + state->_diagnosticLogPath());
            EXPECT_TRUE(anyEndsWith(logLines("wendlow"), "[wendlow] timeout reason=initial currentUrl=https://qr.example/connect"));
        }
        delete view;
    }
}

TEST_F(WebViewTest, RetryRestartsTheTimeOutAndOnlyTheLastCanFire)
{
    MyWebView *view = open(params("wendlow", true, 1500));
    _MyWebViewState *state = view->state();
    timers->advance(1500);
    settle();
    ASSERT_TRUE(state->_hasError);
    state->retryButton()->click();
    timers->advance(1000);
    state->_safeReload();  // the reload action, before the first retry's time-out
    EXPECT_FALSE(state->_hasError);
    EXPECT_TRUE(state->_loading);
    EXPECT_EQ(engine()->reloads, 2);
    timers->advance(1000);  // the first retry's time-out would have fired here
    EXPECT_FALSE(state->_hasError);
    timers->advance(500);
    EXPECT_TRUE(state->_hasError);
    // 1.5 s is logged in whole seconds, cut.
    const QStringList lines = logLines("wendlow");
    EXPECT_TRUE(anyEndsWith(lines, "start timeout reason=initial seconds=1"));
    EXPECT_TRUE(anyEndsWith(lines, "start timeout reason=reload seconds=1"));
    EXPECT_TRUE(anyEndsWith(lines, "reload requested"));
    delete view;
    EXPECT_TRUE(anyEndsWith(logLines("wendlow"), "[wendlow] dispose"));
}

TEST_F(WebViewTest, ReloadFallsBackWhenTheEngineCannotReload)
{
    // No engine at all (a reload before the view exists): the time-out restarts, nothing else.
    engineAvailable = false;
    MyWebView *none = open(params("fallback"));
    EXPECT_TRUE(none->state()->_hasError);
    none->state()->_safeReload();
    EXPECT_TRUE(none->state()->_loading);
    EXPECT_TRUE(anyEndsWith(logLines("fallback"), "reload fallback: controller is null"));
    delete none;

    // An engine whose page is gone: the current address is loaded again.
    engineAvailable = true;
    MyWebView *view = open(params("fallback"));
    engine()->reloadWorks = false;
    engine()->current = QUrl("https://qr.example/connect?step=2");
    view->state()->_safeReload();
    EXPECT_EQ(engine()->loads.back(), QUrl("https://qr.example/connect?step=2"));
    engine()->current = QUrl();
    view->state()->_safeReload();
    EXPECT_EQ(engine()->loads.back(), QUrl("https://qr.example/connect"));
    // After dispose a reload does nothing.
    view->state()->dispose();
    const int generation = view->state()->timeoutGeneration();
    const int reloads = engine()->reloads;
    view->state()->_safeReload();
    EXPECT_EQ(engine()->reloads, reloads);
    EXPECT_EQ(view->state()->timeoutGeneration(), generation);
    delete view;
}

TEST_F(WebViewTest, DiagnosticsFollowTheTag)
{
    struct Case {
        const char *name;
        std::optional<QString> tag;
        QString fileTag;  // empty: no file
    } cases[] = {
        {"no tag", std::nullopt, ""},
        {"blank tag", QString("   "), ""},
        {"tag with blanks", QString(" we chat/../x "), "_we_chat_.._x_"},
        {"plain tag", QString("wechat_bind"), "wechat_bind"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = QDir(Folders::temp()).entryList(QDir::Files);
        MyWebView *view = open(params(c.tag));
        const WebEngineSettings &engineSettings = engine()->settings;
        const bool on = !c.fileTag.isEmpty();
        EXPECT_EQ(view->state()->_diagnosticLogPath().isEmpty(), !on);
        EXPECT_EQ(engineSettings.scriptWindows, on);
        EXPECT_EQ(engineSettings.userScript.isEmpty(), !on);
        if (on) {
            EXPECT_EQ(engineSettings.userScriptName, "tavlen-webview-diagnostics");
            EXPECT_TRUE(engineSettings.userScript.contains("__tavlenWebViewDiagReport"));
            const QString path = Folders::temp() + "/tavlen_" + c.fileTag + "_webview.log";
            EXPECT_EQ(view->state()->_diagnosticLogPath(), path);
            const QStringList lines = logLines(c.fileTag);
            ASSERT_GE(lines.size(), 3);
            // The header, then lines with the tag unchanged and an ISO local time.
            EXPECT_TRUE(lines[0].startsWith("--- ")) << lines[0].toStdString();
            EXPECT_TRUE(lines[0].endsWith(" " + *c.tag + " ---")) << lines[0].toStdString();
            static const QRegularExpression iso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? \\[");
            EXPECT_TRUE(iso.match(lines[1]).hasMatch()) << lines[1].toStdString();
            EXPECT_TRUE(lines[1].endsWith("[" + *c.tag + "] init url=https://qr.example/connect")) << lines[1].toStdString();
            // A pointer press inside the page is logged and passes on.
            QTest::mouseClick(engine(), Qt::LeftButton, {}, QPoint(10, 20));
            EXPECT_TRUE(logLines(c.fileTag).join('\n').contains(" pointerDown pointer="));
        } else {
            QTest::mouseClick(engine(), Qt::LeftButton, {}, QPoint(10, 20));
            EXPECT_EQ(QDir(Folders::temp()).entryList(QDir::Files), before);
        }
        delete view;
    }
    EXPECT_EQ(_MyWebViewState::_formatOffset(QPointF(1.26, -3)), "1.3,-3.0");
}

TEST_F(WebViewTest, OnlyHttpAndHttpsAreShown)
{
    MyWebView::Params p = params("schemes");
    p.url = "file:///etc/passwd";
    MyWebView *view = open(p);
    EXPECT_TRUE(engines.empty());
    EXPECT_TRUE(view->state()->_hasError);
    EXPECT_FALSE(view->state()->_loading);
    delete view;

    // A page that navigates to another scheme: the engine refuses, the panel shows.
    MyWebView *web = open(params("schemes"));
    ASSERT_TRUE(engine());
    engine()->settings.onRefusedScheme(QUrl("javascript:alert(1)"));
    settle();
    EXPECT_TRUE(web->state()->_hasError);
    EXPECT_TRUE(web->state()->errorPanel()->isVisibleTo(web));
    delete web;
}

TEST_F(WebViewTest, AppBarShowsTheTitleAndProgressWhileLoading)
{
    MyWebView::Params p = params();
    p.showAppBar = true;
    p.title = "Privacy";
    MyWebView *view = open(p);
    ASSERT_TRUE(view->state()->frame());
    EXPECT_EQ(view->state()->frame()->title(), "Privacy");
    EXPECT_TRUE(view->state()->frame()->progressShown());
    engine()->finishLoading(true);
    EXPECT_FALSE(view->state()->frame()->progressShown());
    auto *reload = view->findChild<QAbstractButton *>("webViewReload");
    ASSERT_TRUE(reload);
    reload->click();
    EXPECT_TRUE(view->state()->frame()->progressShown());
    EXPECT_EQ(engine()->reloads, 1);
    grab(view, "web-view-app-bar.png");
    delete view;
}

TEST_F(WebViewTest, PagesStayOnOurHostsAndLinksElsewhereOpenInTheBrowser)
{
    auto processes = FakeProcesses::install();
    ApiConfig::setBaseUrl("https://api.tavlen.test");
    MyWebView *view = open(params("hosts"));
    ASSERT_TRUE(engine());
    const QString site = QString::fromUtf8(BuildConfig::siteBase);
    const QString siteHost = QUrl(site).host();
    const QString weChat = QStringLiteral("https://") + QString::fromUtf8(BuildConfig::wechatOpenHost);
    struct Case {
        const char *name;
        QString url;
        bool mainFrame, user;
        bool loads;
        QString browser;  // handed to the system's browser instead
    } cases[] = {
        {"the site", site + "/en/privacy.html", true, false, true, ""},
        {"the API server", "https://api.tavlen.test/v1/tavlen/user/weixin/web/callback", true, false, true, ""},
        {"a kit's policy page", QString::fromUtf8(BuildConfig::adKitPolicyUrls[3]), true, true, true, ""},
        {"the WeChat sign-in page", weChat + "/connect/qrconnect?appid=x", true, false, true, ""},
        {"a sub-frame of ours", weChat + "/frame.html", false, false, true, ""},
        {"our host without https", "http://" + siteHost + "/x", true, false, false, ""},
        {"a foreign host by script", "https://evil.example/x", true, false, false, ""},
        {"a foreign sub-frame", "https://evil.example/frame", false, true, false, ""},
        {"a look-alike host", "https://" + siteHost + ".evil.example/x", true, false, false, ""},
        {"our name as user info", "https://" + siteHost + "@evil.example/x", true, false, false, ""},
        {"loopback, not ours", "http://localhost:1/x", true, false, false, ""},
        {"another scheme, followed", "ftp://" + siteHost + "/x", true, true, false, ""},
        {"a foreign link the user follows", "https://elsewhere.example/help", true, true, false,
         "https://elsewhere.example/help"},
        {"a foreign http link the user follows", "http://elsewhere.example/help", true, true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        processes->starts.clear();
        EXPECT_EQ(engine()->navigate(QUrl(c.url), c.mainFrame, c.user), c.loads);
        if (c.browser.isEmpty()) {
            EXPECT_TRUE(processes->starts.empty());
        } else {
            ASSERT_EQ(processes->starts.size(), 1u);
            EXPECT_EQ(QString::fromStdString(processes->starts[0].file), c.browser);
        }
        if (!c.loads && c.browser.isEmpty())
            EXPECT_TRUE(anyEndsWith(logLines("hosts"), "url=" + QUrl(c.url).toString())) << logLines("hosts").join('\n').toStdString();
    }
    EXPECT_FALSE(view->state()->_hasError);
    delete view;

    // A first address that is not ours is not loaded at all.
    MyWebView::Params p = params("hosts");
    p.url = "https://evil.example/start";
    const std::size_t made = engines.size();
    MyWebView *foreign = open(p);
    EXPECT_EQ(engines.size(), made);
    EXPECT_TRUE(foreign->state()->_hasError);
    delete foreign;
}

TEST_F(WebViewTest, TouchTapsAreLoggedAndConsoleLinesAreCappedPerPage)
{
    MyWebView *view = open(params("touch"));
    ASSERT_TRUE(engine());
    static QPointingDevice *const touchScreen = QTest::createTouchDevice();  // one for the process, as Qt keeps it
    QTest::touchEvent(engine(), touchScreen).press(0, QPoint(10, 20));
    QTest::touchEvent(engine(), touchScreen).release(0, QPoint(10, 20));
    const QString taps = logLines("touch").join('\n');
    EXPECT_TRUE(taps.contains(" pointerDown pointer=")) << taps.toStdString();
    EXPECT_TRUE(taps.contains(" pointerUp pointer=")) << taps.toStdString();
    EXPECT_TRUE(taps.contains("kind=touch")) << taps.toStdString();

    auto consoleLines = [&] {
        int n = 0;
        for (const QString &line : logLines("touch"))
            n += line.contains("] console ") ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 5000; ++i)
        engine()->settings.onConsoleMessage(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(consoleLines(), _MyWebViewState::consoleLinesPerPage);
    EXPECT_TRUE(anyEndsWith(logLines("touch"), "console: further lines of this page are left out"));
    // The next page may write again.
    engine()->settings.onLoadStarted();
    engine()->settings.onConsoleMessage("the next page");
    EXPECT_TRUE(anyEndsWith(logLines("touch"), "console the next page"));
    delete view;
}

}  // namespace

#include "common/test_support.h"
#include "fakes/fake_api_server.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "process/run_mode.h"
#include "main/app_main.h"
#include "shell/app_window.h"
#include "main/installer_report.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "main/process_roles.h"
#include "main/role_services.h"
#include "main/settings_app.h"
#include "utils/limited_json.h"
#include "shell/single_instance.h"
#include "shell/window_drag_area.h"
#include "settings/settings_manager.h"
#include "user/api_client.h"
#include "main/startup_hooks.h"
#include "platform/folders.h"
#include "utils/player_manager.h"
#include "utils/toast.h"
#include "utils/utils.h"
#include "generated/intl/s.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <mutex>

using TestSupport::IsolatedTest;

namespace {

QString arg(const OrderedJson &json) { return encodeLaunchArgument(json); }

// Every service call, in order, as "name(argument)".
class RolesTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        timers = FakeTimers::install();
        processes = FakeProcesses::install();
        FakeWindowShell::install();
        ProcessExit::setExitFunction([this](int code) { exits.push_back(code); });
        SingleInstance::setKey(QStringLiteral("TavlenTest"));
        SingleInstance::setBringToFront([this] { calls.push_back("front"); });
        auto &s = RoleServices::instance();
        s.reset();
        auto rec = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        s.initSettings = [this](RunMode m) { calls.push_back("settings(" + toString(m).toStdString() + ")"); };
        s.setScreenIndex = [this](int i) { calls.push_back("screenIndex(" + std::to_string(i) + ")"); };
        s.setScreenSaverAudioEnabled = [this](bool a) { calls.push_back(std::string("audio(") + (a ? "on" : "off") + ")"); };
        s.setUserToken = [this](const QString &t) { calls.push_back("token(" + t.toStdString() + ")"); };
        s.initWeixin = rec("weixin");
        s.initUpdate = rec("update");
        s.setAppVersion = [this](const QString &v) { calls.push_back("version(" + v.toStdString() + ")"); };
        s.initStat = [this](bool screen, std::function<void()> done) {
            calls.push_back(std::string("stat(") + (screen ? "screen" : "noscreen") + ")");
            if (done)
                done();
        };
        s.initScreenSize = [] { return false; };  // the stat start-up (stubbed above) knew the screen
        s.refreshRemoteAdConfig = rec("adConfig");
        s.reportPolicyState = [this](const QString &c) { calls.push_back("policy(" + c.toStdString() + ")"); };
        s.statAction = [this](const QString &a) { calls.push_back("action(" + a.toStdString() + ")"); };
        s.claimPluginInstance = [this](int i, bool replace) {
            calls.push_back("claim(" + std::to_string(i) + (replace ? ",replace)" : ")"));
            return claimAnswer;
        };
        s.pluginStartupSetup = [this](int i) { calls.push_back("autostartSetup(" + std::to_string(i) + ")"); };
        s.initPluginSettings = [this](int i) { calls.push_back("widgetStore(" + std::to_string(i) + ")"); };
        s.syncCompactAppearance = [this](int i, QString *error) {
            calls.push_back("syncAppearance(" + std::to_string(i) + ")");
            *error = "disk full";
            return false;  // start-up goes on
        };
        s.pluginStartupFlag = [] { return true; };
        s.pluginStartupSetEnabled = [this](bool on, int i, const QStringList &) {
            calls.push_back("autostartEnable(" + std::to_string(on) + "," + std::to_string(i) + ")");
        };
        s.makeSettingsApp = [this]() -> QWidget * { calls.push_back("root(SettingsApp)"); return new QWidget; };
        s.makeScreenSaverApp = [this](bool preview) -> QWidget * {
            calls.push_back(std::string("root(ScreenSaverApp") + (preview ? ",preview)" : ")"));
            return new QWidget;
        };
        s.makePluginApp = [this](int i) -> QWidget * { calls.push_back("root(PluginApp," + std::to_string(i) + ")"); return new QWidget; };
        s.makePluginSettingsApp = [this](int i, platform::WindowHandle h, qint64 pid) -> QWidget * {
            calls.push_back("root(PluginSettingsApp," + std::to_string(i) + "," + std::to_string(h) + "," +
                            std::to_string(pid) + ")");
            return new QWidget;
        };
    }
    void TearDown() override
    {
        resetInstallerReport();
        AppWindow::resetFirstFrameTasks();
        RoleServices::instance().reset();
        StartupHooks::instance().reset();
        SingleInstance::reset();
        AppWindow::destroyInstance();
        IsolatedTest::TearDown();
    }
    QString log(const QString &index = QString())
    {
        if (logger)
            logInfo(QStringLiteral("--"));  // the file output is buffered until an entry is written
        QFile f(logFilePath(index));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeProcesses> processes;
    std::vector<std::string> calls;
    bool claimAnswer = true;
    std::vector<int> exits;
};

using Calls = std::vector<std::string>;

TEST_F(RolesTest, MainRoleStartsItsServicesInOrder)
{
    const AppEntry entry = handleSettingsAppEntry(parseArguments({}), {});
    EXPECT_EQ(calls, (Calls{"settings(RunMode.settings)", "weixin", "update", "stat(screen)", "adConfig",
                            "policy(cold_start)", "root(SettingsApp)"}));
    EXPECT_EQ(entry.runMode, RunMode::settings);
    EXPECT_TRUE(SingleInstance::isHeld());
    EXPECT_TRUE(QFile::exists(logFilePath(QString())));
}

TEST_F(RolesTest, ScreenSaverRoleStartsItsServicesInOrder)
{
    const AppEntry entry = handleScreenSaverAppEntry(
        parseArguments({arg({{"name", "screen_saver_preview"}, {"screen_index", 2}, {"app_version", "9.9.9"}})}));
    EXPECT_EQ(calls, (Calls{"version(9.9.9)", "settings(RunMode.screenSaver)", "screenIndex(2)", "audio(off)",
                            "update", "stat(screen)", "root(ScreenSaverApp,preview)"}));
    EXPECT_EQ(entry.runMode, RunMode::screenSaver);
    EXPECT_TRUE(QFile::exists(logFilePath("2")));
    EXPECT_FALSE(QFile::exists(logFilePath("")));
    timers->advance(999);
    EXPECT_EQ(calls.back(), "root(ScreenSaverApp,preview)");
    timers->advance(1);
    EXPECT_EQ(calls.back(), "action(screenSaver)");
}

TEST_F(RolesTest, WidgetRoleStartsItsServicesInOrder)
{
    const AppEntry entry = handlePluginAppEntry(parseArguments({arg({{"name", "plugin"}, {"plugin_index", 3}})}), {});
    EXPECT_EQ(calls, (Calls{"claim(3)", "autostartSetup(3)", "settings(RunMode.plugin)", "update", "widgetStore(3)",
                            "syncAppearance(3)", "autostartEnable(1,3)", "stat(screen)", "root(PluginApp,3)"}));
    EXPECT_EQ(entry.runMode, RunMode::plugin);
    EXPECT_EQ(entry.windowSize, QSize(400, 160));
    timers->advance(1000);
    EXPECT_EQ(calls.back(), "action(widget)");
}

TEST_F(RolesTest, ASecondStartOfARunningWidgetStartsNothing)
{
    claimAnswer = false;
    handlePluginAppEntry(parseArguments({arg({{"name", "plugin"}, {"plugin_index", 2}})}), {});
    EXPECT_EQ(calls, (Calls{"claim(2)"}));
    calls.clear();
    claimAnswer = true;
    handlePluginAppEntry(parseArguments({arg({{"name", "plugin"}, {"plugin_index", 2}}), "--desktop-widget",
                                         "--desktop-widget-replace"}),
                         {"--desktop-widget", "--desktop-widget-replace"});
    EXPECT_EQ(calls.front(), "claim(2,replace)");
}

TEST_F(RolesTest, WidgetSettingsRoleStartsNoOnlineServices)
{
    const AppEntry entry = handlePluginSettingsAppEntry(
        parseArguments({arg({{"name", "plugin_settings"}, {"window_handle", 77}, {"plugin_pid", 1234}})}));
    EXPECT_EQ(calls, (Calls{"settings(RunMode.pluginSettings)", "widgetStore(1)", "root(PluginSettingsApp,1,77,1234)"}));
    EXPECT_EQ(entry.runMode, RunMode::settings);
    EXPECT_EQ(entry.windowSize, QSize(400, 620));
    timers->advance(5000);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RolesTest, WidgetSettingsWindowIsFixedAt400x620)
{
    app::main({arg({{"name", "plugin_settings"}, {"plugin_index", 2}})});
    timers->runDue();
    AppWindow *w = AppWindow::instance();
    EXPECT_EQ(w->size(), QSize(400, 620));
    EXPECT_EQ(w->minimumSize(), QSize(400, 620));
    EXPECT_EQ(w->maximumSize(), QSize(400, 620));
    EXPECT_TRUE(w->isVisible());
    timers->advance(500);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "action(startup)"), 1);
    EXPECT_TRUE(log().contains("Startup with pluginSettings mode"));
    EXPECT_TRUE(log().contains("Window show"));
}

TEST_F(RolesTest, MainWindowShowsTheSettingsAppFixedAndCentred)
{
    RoleServices::instance().makeSettingsApp = []() -> QWidget * { return new SettingsApp; };
    app::main({});
    timers->runDue();
    AppWindow *w = AppWindow::instance();
    auto *root = qobject_cast<SettingsApp *>(w->page());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(w->windowTitle(), "Tavlen Flip Clock");
    EXPECT_EQ(w->size(), QSize(1080, 760));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    const QRect area = w->screen()->availableGeometry();
    EXPECT_LE((w->geometry().center() - area.center()).manhattanLength(), 2) << "centred on its screen";
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_NE(root->dragArea(), nullptr);
    EXPECT_EQ(root->dragArea()->geometry(), root->rect());
    EXPECT_NE(root->home(), nullptr);
    w->grab().save(QDir::temp().filePath("tavlen_main_window.png"));
    // A normal desktop start: the root neither reports the settings page nor forces the window forward.
    timers->advance(2000);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "action(settings)"), 0);
}

TEST_F(RolesTest, RootReportsOnceWhenTheScreenSizeWasUnknown)
{
    auto shell = FakeWindowShell::install();
    bool known = false;
    RoleServices::instance().initScreenSize = [&] { return !std::exchange(known, true); };
    SettingsApp root;
    root.rebuild();  // a later build: nothing more
    timers->advance(999);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "action(settings)"), 0);
    timers->advance(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "action(settings)"), 1);
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_EQ(shell->calls[0].op, "foreground");
    timers->advance(5000);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "action(settings)"), 1);
}

TEST_F(RolesTest, ScreenSaverArgumentsTable)
{
    struct Case {
        OrderedJson json;  // null: no launch argument
        int screen;
        bool audio;
    };
    const Case cases[] = {
        {nullptr, 1, true},
        {{{"name", "screen_saver"}}, 1, true},
        {{{"name", "screen_saver"}, {"screen_index", 2}}, 2, false},
        {{{"name", "screen_saver"}, {"screen_index", 2}, {"audio_enabled", true}}, 2, true},
        {{{"name", "screen_saver"}, {"screen_index", 1}, {"audio_enabled", false}}, 1, false},
        {{{"name", "screen_saver"}, {"screen_index", 3}, {"audio_enabled", "yes"}}, 3, false},  // not a boolean
        {{{"name", "screen_saver"}, {"screen_index", "2"}}, 1, true},                         // not an integer
        {{{"name", "screen_saver"}, {"screen_index", 0}}, 1, true},
        {{{"name", "screen_saver"}, {"screen_index", -4}}, 1, true},
    };
    for (const auto &c : cases) {
        const AppEntry entry = parseArguments(c.json.is_null() ? QStringList{} : QStringList{arg(c.json)});
        const ScreenSaverArgs a = screenSaverArgs(entry);
        EXPECT_EQ(a.screenIndex, c.screen) << c.json.dump();
        EXPECT_EQ(a.audioEnabled, c.audio) << c.json.dump();
    }
}

TEST(Redirect, TokenTable)
{
    struct Case {
        QStringList args;
        std::optional<QString> token;
    };
    const Case cases[] = {
        {{"--redirect", "tavlen://user/login?token=abcdefghijklmnop1234"}, "abcdefghijklmnop1234"},
        {{"--redirect", "tavlen://user/login?a=1&token=abc%2Bdef"}, "abc+def"},
        {{"--redirect", "tavlen://user/login?token="}, std::nullopt},
        {{"--redirect", "tavlen://user/login"}, std::nullopt},
        {{"--redirect", "tavlen://user/logout?token=abcdefghijklmnop1234"}, std::nullopt},
        {{"--redirect", "https://example.com/?token=abcdefghijklmnop1234"}, std::nullopt},
        {{"--redirect", "tavlen://user/login?token=abcdefghijklmnop1234", "extra"}, std::nullopt},
        {{"tavlen://user/login?token=abcdefghijklmnop1234"}, std::nullopt},
        {{"--other", "tavlen://user/login?token=abcdefghijklmnop1234"}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(redirectToken(c.args), c.token) << c.args.join(' ').toStdString();
}

TEST_F(RolesTest, RedirectTokenIsCheckedBeforeItIsStoredAndNeverLogged)
{
    const QString good = "abcdefghijklmnop1234";
    RoleServices::instance().checkToken = [](const QString &, std::function<void(TokenSignIn)> done) { done(TokenSignIn::signedIn); };
    handleSettingsAppEntry(parseArguments({}), {"--redirect", "tavlen://user/login?token=" + good});
    const auto stored = std::find(calls.begin(), calls.end(), "token(" + good.toStdString() + ")");
    ASSERT_NE(stored, calls.end());
    EXPECT_LT(stored - calls.begin(),
              std::find(calls.begin(), calls.end(), "root(SettingsApp)") - calls.begin());  // written before the root starts
    EXPECT_GT(stored - calls.begin(),
              std::find(calls.begin(), calls.end(), "stat(screen)") - calls.begin());  // its check carries the identity
    EXPECT_TRUE(log().contains("Sign-in redirect accepted"));
    EXPECT_FALSE(log().contains(good));

    // In the running instance, over the pipe: without an account check for
    // it a handed-over token is refused, however well formed, in one log line.
    calls.clear();
    RoleServices::instance().checkHandedOverToken = nullptr;
    const QString handedOver = "handedoverhandedover";
    ASSERT_TRUE(SingleInstance::sendToRunningInstance({"--redirect", "tavlen://user/login?token=" + handedOver}));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !calls.empty() && calls.back() == "front"; }));
    EXPECT_EQ(calls, Calls{"front"});
    EXPECT_EQ(log().count("Sign-in redirect from another instance refused"), 1);
    EXPECT_FALSE(log().contains(handedOver));

    // With the account check, it decides; a rejected token is not stored.
    calls.clear();
    bool checked = false;
    RoleServices::instance().checkHandedOverToken = [&](const QString &, std::function<void(TokenSignIn)> done) {
        checked = true;
        done(TokenSignIn::refused);
    };
    ASSERT_TRUE(SingleInstance::sendToRunningInstance({"--redirect", "tavlen://user/login?token=forgedforgedforged"}));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !calls.empty() && calls.back() == "front"; }));
    EXPECT_TRUE(checked);
    EXPECT_EQ(calls, Calls{"front"});
    EXPECT_TRUE(log().contains("Sign-in redirect rejected"));
    EXPECT_FALSE(log().contains("forged"));

    // A valid one over the pipe is stored.
    calls.clear();
    RoleServices::instance().checkHandedOverToken = [](const QString &, std::function<void(TokenSignIn)> done) { done(TokenSignIn::signedIn); };
    ASSERT_TRUE(SingleInstance::sendToRunningInstance({"--redirect", "tavlen://user/login?token=" + good + "X"}));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !calls.empty() && calls.back() == "front"; }));
    EXPECT_EQ(calls, (Calls{"token(" + good.toStdString() + "X)", "front"}));
}

// ---- Single instance ------------------------------------------------------------

TEST_F(RolesTest, FirstInstanceReceivesArgumentListsAndComesToTheFront)
{
    std::vector<QStringList> received;
    ASSERT_TRUE(SingleInstance::guard({}, [&](const QStringList &a) { received.push_back(a); }));
    EXPECT_TRUE(exits.empty());

    ASSERT_TRUE(SingleInstance::sendToRunningInstance({}));
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], QStringList{});
    EXPECT_EQ(calls, Calls{"front"});

    // Undecodable and oversized messages are dropped; the next client still works.
    for (const QByteArray &bad : {QByteArray("not json"), QByteArray("{\"an\":\"object\"}"), QByteArray("[\"\xff\"]"),
                                  QByteArray("[\"" + QByteArray(SingleInstance::kMaxMessageBytes, 'a') + "\"]")}) {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(bad);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    const QStringList args{"--redirect", "tavlen://user/login?x=1", "中文"};
    ASSERT_TRUE(SingleInstance::sendToRunningInstance(args));
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], args);
    EXPECT_EQ(calls, (Calls{"front", "front"}));
}

TEST_F(RolesTest, HandOverMessageNestedPastTheLimitIsDroppedWithALogLine)
{
    ASSERT_TRUE(initLogger());
    std::vector<QStringList> received;
    ASSERT_TRUE(SingleInstance::guard({}, [&](const QStringList &a) { received.push_back(a); }));
    auto nested = [](int levels) {
        return QByteArray("[\"a\",") + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + "]";
    };
    EXPECT_EQ(SingleInstance::decodeMessage(nested(kJsonMaxNesting)).value(),
              (QStringList{"a", QString(kJsonMaxNesting - 1, '[') + QString(kJsonMaxNesting - 1, ']')}));
    // The deepest message that fits the size limit.
    for (const QByteArray &deep : {nested(kJsonMaxNesting + 1), nested(SingleInstance::kMaxMessageBytes / 2 - 4)}) {
        QString reason;
        EXPECT_FALSE(SingleInstance::decodeMessage(deep, &reason).has_value());
        EXPECT_TRUE(reason.startsWith("nested deeper than 64")) << reason.toStdString();
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(deep);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    ASSERT_TRUE(SingleInstance::sendToRunningInstance({"after"}));
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], QStringList{"after"});
    EXPECT_EQ(log().count("Hand-over message dropped: nested deeper than 64 levels"), 2);
}

TEST_F(RolesTest, SecondInstanceHandsOverItsArgumentsAndExits)
{
    // Another process is the main instance: it holds the lock and listens.
    QDir().mkpath(Folders::temp());
    QLockFile other(SingleInstance::lockPath());
    ASSERT_TRUE(other.tryLock(0));
    QLocalServer server;
    ASSERT_TRUE(server.listen(SingleInstance::socketPath()));
    QByteArray message;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&, s] { message += s->readAll(); });
    });

    const AppEntry entry = handleSettingsAppEntry(parseArguments({}), {"--redirect", "tavlen://user/login?token=abc"});
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(ProcessExit::exiting());
    EXPECT_TRUE(calls.empty());                          // nothing of the role started
    EXPECT_FALSE(QFile::exists(logFilePath(QString())));  // not even the log
    ASSERT_TRUE(TestSupport::waitFor([&] { return message.endsWith("]"); }));
    EXPECT_EQ(message, R"(["--redirect","tavlen://user/login?token=abc"])");
}

TEST_F(RolesTest, SecondInstanceExitsEvenWhenNobodyListens)
{
    QDir().mkpath(Folders::temp());
    QLockFile other(SingleInstance::lockPath());
    ASSERT_TRUE(other.tryLock(0));
    SingleInstance::setHandOverTimeout(50);
    EXPECT_FALSE(SingleInstance::guard({}, nullptr));
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(RolesTest, ALockThatCannotBeTakenIsNoOtherInstance)
{
    // The temporary folder lies under a plain file: no lock, no socket, and
    // nobody to hand over to. The main role starts, unguarded.
    const QString blocker = QDir(Folders::temp()).filePath("blocker");
    QDir().mkpath(Folders::temp());
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Folders::setTemp(blocker + "/tavlen");
    SingleInstance::setHandOverTimeout(50);

    const AppEntry entry = handleSettingsAppEntry(parseArguments({}), {});
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(ProcessExit::exiting());
    EXPECT_FALSE(SingleInstance::isHeld());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "root(SettingsApp)"), calls.end());
}

TEST_F(RolesTest, RestartReleasesTheMainInstanceBeforeStartingTheReplacement)
{
    struct Recording : FakeProcesses {
        std::vector<bool> heldAtStart;
        platform::StartResult shellExecute(const std::string &v, const std::string &f, const std::vector<std::string> &a,
                                           const std::string &d, int m) override
        {
            heldAtStart.push_back(SingleInstance::isHeld() || QFile::exists(SingleInstance::socketPath()));
            return FakeProcesses::shellExecute(v, f, a, d, m);
        }
    };
    auto recording = std::make_shared<Recording>();
    platform::setProcesses(recording);
    ASSERT_TRUE(SingleInstance::guard({}, nullptr));
    Utils::restartSettings();
    timers->advance(1000);
    EXPECT_EQ(recording->heldAtStart, std::vector<bool>{false});
    EXPECT_EQ(exits, std::vector<int>{0});
    QLockFile next(SingleInstance::lockPath());
    EXPECT_TRUE(next.tryLock(0));  // the replacement can become the main instance
}

TEST_F(RolesTest, ARestartWhoseProcessDoesNotStartKeepsTheWindow)
{
    ASSERT_TRUE(initLogger());
    processes->nextResult = {false, 2, "not found"};
    std::vector<QStringList> received;
    ASSERT_TRUE(SingleInstance::guard({}, [&](const QStringList &a) { received.push_back(a); }));
    AppWindow::instance()->resize(400, 300);
    AppWindow::instance()->show();
    Utils::restartSettings();
    timers->advance(1000);
    EXPECT_EQ(processes->starts.size(), 1u);
    EXPECT_EQ(AppToast::currentText(), S::current().restartFailed());
    timers->advance(5000);
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(ProcessExit::exiting());
    EXPECT_TRUE(log().contains("Restart failed"));
    // Still the main instance, and still listening.
    EXPECT_TRUE(SingleInstance::isHeld());
    ASSERT_TRUE(SingleInstance::sendToRunningInstance({"again"}));
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], QStringList{"again"});
}

// ---- Installer report run ---------------------------------------------------------

TEST(InstallerReport, MethodTable)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"--report-install"}, "nsis"},
        {{"--report-install", "--install-method=msi", "--report-silent"}, "msi"},
        {{"--install-method=", "--report-install"}, "nsis"},
        {{"--report-install", "--install-method=winget", "--install-method=msi"}, "winget"},
        {{"--report-install", "--install-methods=msi"}, "nsis"},  // another flag
    };
    for (const auto &[args, method] : cases)
        EXPECT_EQ(installMethod(args), method) << args.join(' ').toStdString();
}

TEST_F(RolesTest, InstallerRunReportsAndEndsWithZero)
{
    std::vector<std::string> reports;
    RoleServices::instance().reportInstall = [&](const QString &m, bool silent, std::function<void()> done) {
        reports.push_back("install " + m.toStdString() + (silent ? " silent" : ""));
        done();
    };
    RoleServices::instance().reportUninstall = [&](std::function<void()> done) {
        reports.push_back("uninstall");
        done();
    };
    EXPECT_FALSE(handleStatReportingEntry({"--report", "--redirect"}));
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(handleStatReportingEntry({"--report-install", "--install-method=msi", "--report-silent"}));
    timers->runDue();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(calls, (Calls{"settings(RunMode.settings)", "stat(noscreen)"}));
    EXPECT_TRUE(log("_stat").contains("Installer report: install, method msi, silent true"));
    EXPECT_FALSE(QFile::exists(logFilePath(QString())));

    ProcessExit::setExitFunction([this](int code) { exits.push_back(code); });
    EXPECT_TRUE(handleStatReportingEntry({"--report-uninstall", "--report-install"}));  // both: install
    EXPECT_TRUE(handleStatReportingEntry({"--report-uninstall"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"install msi silent", "install nsis", "uninstall"}));
    timers->advance(10000);
}

TEST_F(RolesTest, InstallerRunEndsAtFourSecondsWhenTheReportHangs)
{
    RoleServices::instance().reportInstall = [](const QString &, bool, std::function<void()>) {};  // never answers
    EXPECT_TRUE(handleStatReportingEntry({"--report-install"}));
    timers->advance(3999);
    EXPECT_TRUE(exits.empty());
    timers->advance(1);
    EXPECT_EQ(exits, std::vector<int>{0});
    timers->advance(10000);
    EXPECT_EQ(exits, std::vector<int>{0});  // once
}

TEST_F(RolesTest, InstallerRunEndsWithZeroWhenTheReportThrows)
{
    RoleServices::instance().initStat = [](bool, std::function<void()>) { throw std::runtime_error("no network"); };
    EXPECT_TRUE(handleStatReportingEntry({"--report-uninstall"}));
    EXPECT_EQ(exits, std::vector<int>{0});
    timers->advance(5000);
    EXPECT_EQ(exits, std::vector<int>{0});
}

}  // namespace

namespace {

TEST_F(RolesTest, InstallerRunEndsAtItsBoundWhileTheSettingsLockIsHeld)
{
    // Another instance holds the main file's lock: the settings start-up
    // waits for it (up to 5 s) and the loop does not run meanwhile.
    QDir().mkpath(appSupport());
    QLockFile other(appSupport() + "/tavlen_main.json.lock");
    ASSERT_TRUE(other.tryLock(0));
    RoleServices::instance().initSettings = [this](RunMode mode) {
        SettingsManager::init(mode);
        calls.push_back("settings started");
    };
    std::mutex lock;
    ProcessExit::setExitFunction([&](int code) {
        std::lock_guard guard(lock);
        exits.push_back(code);
        calls.push_back("exit");
        other.unlock();  // the process would be gone; let the blocked start-up go on
    });
    setInstallerReportWatchdogBound(50);

    EXPECT_TRUE(handleStatReportingEntry({"--report-install"}));
    std::lock_guard guard(lock);
    EXPECT_EQ(exits, std::vector<int>{0});
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "exit") << "the bound ended the run while the start-up still waited";
}

}  // namespace

namespace {

TEST_F(RolesTest, AStartThatKeptADamagedSettingsFileAsideSaysWhereTheCopyIs)
{
    const QString folder = appSupport();
    const struct {
        const char *what;
        QString copy;
        QString toast;
    } cases[] = {
        {"nothing kept", QString(), QString()},
        {"a copy kept", folder + QStringLiteral("/tavlen_main.json.corrupt-20261218-101500-000"),
         S::current().settingsKeptAsideNotice(QDir::toNativeSeparators(folder))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RoleServices::instance().settingsKeptAside = [&c] { return c.copy; };
        app::main({});
        timers->runDue();
        AppWindow *w = AppWindow::instance();
        ASSERT_TRUE(TestSupport::waitFor([&] { return w->firstFrameShown(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(AppToast::currentText().toStdString(), c.toast.toStdString());
        SingleInstance::reset();
        AppWindow::resetFirstFrameTasks();
        AppWindow::destroyInstance();
    }
}

// The players are made once the first frame is up. A tick that will sound
// has its sound readied then, so the first tick starts on its second; a
// process whose tick is off loads nothing for sound before a sound asks.
TEST_F(RolesTest, TheAudioPlayersAreMadeOnceTheFirstFrameIsUpAndATickThatIsOnIsReadied)
{
    const struct {
        const char *what;
        const char *settings;
        QStringList readied;
    } cases[] = {
        {"tick off", R"({"deviceId":"d"})", {}},
        {"tick on", R"({"deviceId":"d","bimSound":true,"bimSoundIndex":3})", {"bim.prepare sounds/bim/3.mp3"}},
        {"tick on, seconds hidden", R"({"deviceId":"d","bimSound":true,"showSeconds":false})", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::reset();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        SettingsManager::reset();
        QDir().mkpath(appSupport());
        QFile file(appSupport() + "/tavlen_main.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.settings);
        file.close();

        RoleServices::instance().reset();  // the product's settings start-up
        RoleServices::instance().initSettings(RunMode::settings);
        PlayerManager::autoPlayWhiteNoise();  // as the clock page does while it builds (no white noise chosen)
        EXPECT_FALSE(PlayerManager::isInitialized()) << "the first frame does not wait for the players";
        EXPECT_TRUE(backend->journal.isEmpty());

        AppWindow *w = AppWindow::instance();
        w->resize(400, 300);
        w->show();
        ASSERT_TRUE(TestSupport::waitFor([&] { return w->firstFrameShown(); }));
        EXPECT_TRUE(TestSupport::waitFor([] { return PlayerManager::isInitialized(); }));
        EXPECT_EQ(backend->matching("bim.prepare"), c.readied);
        AppWindow::resetFirstFrameTasks();
        AppWindow::destroyInstance();
    }
}

TEST_F(RolesTest, ASoundBeforeTheFirstFrameMakesThePlayersItself)
{
    RoleServices::instance().reset();
    RoleServices::instance().initSettings(RunMode::settings);
    PlayerManager::playBim(QStringLiteral("sounds/bim/tick.mp3"));
    EXPECT_TRUE(PlayerManager::isInitialized());
}

}  // namespace

namespace {

TEST_F(RolesTest, AHandedOverTokenSignsInOnlyWhenTheAccountServerConfirmsIt)
{
    // The product's checks and token store; the account server on loopback.
    using Reply = FakeApiServer::Reply;
    ASSERT_TRUE(initLogger());
    FakeApiServer server;
    ApiConfig::setBaseUrl(server.baseUrl());
    RoleServices::instance().reset();
    RoleServices::instance().makeSettingsApp = []() -> QWidget * { return new QWidget; };
    SettingsManager::init(RunMode::settings);
    ASSERT_TRUE(SingleInstance::guard({}, handleHandedOverArguments));

    const std::string user = R"({"id":77,"nick_name":"bmljaw==","head_url":"h","email":"e@x","phone":"p",)"
                             R"("weixin_id":"w","qq":"q","has_password":true,"nickname_manual":1})";
    // The user is told how it ended; a server that cannot be reached is not
    // taken for one that refused the token.
    std::vector<TokenSignIn> told;
    RoleServices::instance().showTokenSignIn = [&](TokenSignIn outcome) { told.push_back(outcome); };
    struct Case {
        Reply reply;
        QString stored;
        const char *logLine;
        TokenSignIn outcome;
    };
    const Case cases[] = {
        {Reply::json(R"({"errcode":3,"errmsg":"bad token"})"), QString(), "Sign-in redirect rejected", TokenSignIn::refused},
        {Reply(503), QString(), "account server could not be reached", TokenSignIn::unreachable},
        {Reply::json(R"({"errcode":0,"user_info":)" + user + "}"), QStringLiteral("ConfirmedToken-0123456789"),
         "Sign-in redirect accepted", TokenSignIn::signedIn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logLine);
        server.script("GET", "/v1/tavlen/user/info", {c.reply});
        server.clearRequests();
        told.clear();
        const auto rejectedBefore = log().count("Sign-in redirect rejected");
        ASSERT_TRUE(SingleInstance::sendToRunningInstance(
            {"--redirect", "tavlen://user/login?token=ConfirmedToken-0123456789"}));
        // A retry's delay is moved on once it is asked for; the check's own
        // 15 s limit is never reached this way.
        std::size_t seen = timers->requestedDelays.size();
        while (!log().contains(c.logLine)) {
            ASSERT_TRUE(TestSupport::waitFor(
                [&] { return log().contains(c.logLine) || timers->requestedDelays.size() > seen; }));
            while (seen < timers->requestedDelays.size()) {
                const int delay = timers->requestedDelays[seen++];
                if (delay < 15000)
                    timers->advance(delay);
            }
        }
        EXPECT_EQ(told, std::vector<TokenSignIn>{c.outcome});
        ASSERT_GE(server.requests().size(), 1u);
        EXPECT_EQ(server.requests().at(0).header("Authorization"), "ConfirmedToken-0123456789");
        EXPECT_EQ(SettingsManager::_userToken, c.stored);
        if (c.outcome == TokenSignIn::unreachable)
            EXPECT_EQ(log().count("Sign-in redirect rejected"), rejectedBefore) << "not a bad token";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

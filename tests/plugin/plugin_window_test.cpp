// The widget window: its place and size from the store, its styles, the
// position tracker and the close sequence (fake screens, shell and log-on list).
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "design/themed_switch.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "main/app_entry.h"
#include "main/logger.h"
#include "main/process_exit.h"
#include "plugin/plugin_app.h"
#include "plugin/plugin_context_menu.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "plugin/plugin_window_placement.h"
#include "settings/json_file_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using P = PluginSettingsManager;
using TestSupport::IsolatedTest;

namespace {

class PluginWindow : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        screens = FakeScreens::install();
        shell = FakeWindowShell::install();
        autostart = FakeAutostart::install();
        processes = FakeProcesses::install();
        timers = FakeTimers::install();
        OverlayLayer::setReducedMotion(true);
        QCoreApplication::setApplicationName(QStringLiteral("Tavlen"));
    }
    void TearDown() override
    {
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
    }
    std::shared_ptr<FakeScreens> screens;
    std::shared_ptr<FakeWindowShell> shell;
    std::shared_ptr<FakeAutostart> autostart;
    std::shared_ptr<FakeProcesses> processes;
    std::shared_ptr<FakeTimers> timers;
};

}  // namespace

TEST_F(PluginWindow, PlacementFromTheStoredPlaceTheScaleAndTheScreens)
{
    // A 1920 x 1080 screen with a 40-pixel taskbar at the bottom, one to its
    // right with a 100-pixel taskbar on its right-hand side.
    screens->add(0, 0, 1920, 1080, true, 40);
    screens->add(1920, 0, 1280, 1024);
    screens->list[1].visibleFrame.right -= 100;

    struct Case {
        const char *what;
        PluginWindowPlacementInput in;
        QRect expected;
    };
    auto input = [](double dx, double dy, double w, double h, double scale, double dpi, QPoint centre) {
        PluginWindowPlacementInput in;
        in.dx = dx, in.dy = dy, in.width = w, in.height = h, in.scale = scale, in.dpiFactor = dpi;
        in.windowCentre = centre;
        return in;
    };
    const Case cases[] = {
        {"fresh store, on the first screen", input(0, 0, 0, 0, 100, 1, {960, 540}), {1520, 32, 400, 160}},
        {"fresh store, on the second screen: clear of its right taskbar", input(0, 0, 0, 0, 100, 1, {2500, 500}),
         {3100 - 400, 32, 400, 160}},
        {"half on a screen stays", input(1800, 500, 400, 160, 100, 1, {}), {1800, 500, 400, 160}},
        {"beyond every screen: the default place", input(5000, 5000, 400, 160, 100, 1, {960, 540}),
         {1520, 32, 400, 160}},
        {"scale 150 at 144 dpi", input(100, 100, 900, 360, 150, 1.5, {}), {100, 100, 900, 360}},
        {"a scale of 0 counts as 100", input(100, 100, 400, 160, 0, 1, {}), {100, 100, 400, 160}},
        {"a bad dpi factor counts as 1", input(100, 100, 400, 160, 100, std::nan(""), {}), {100, 100, 400, 160}},
        {"a huge stored place", input(1e300, -1e300, 1e308, 1e308, 1e300, 1, {960, 540}),
         {1920 - 16384, 32, 16384, 16384}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(placePluginWindow(c.in).rect, c.expected) << c.what;

    // A default place off every screen (no screen under the window) uses the first screen.
    screens->list.erase(screens->list.begin());
    EXPECT_EQ(placePluginWindow(input(0, 0, 0, 0, 100, 1, {-5000, 0})).rect, QRect(2700, 32, 400, 160));
    // No screens at all: every place counts as off-screen and nothing is left
    // to fall back to but the origin.
    screens->list.clear();
    EXPECT_EQ(placePluginWindow(input(10, 20, 400, 160, 100, 1, {})).rect, QRect(0, 0, 400, 160));
}

TEST_F(PluginWindow, PlacementLogsTheTestAndTheScale)
{
    screens->add(0, 0, 1920, 1080, true);
    PluginWindowPlacementInput in;
    in.dx = 5000, in.dy = 0, in.width = 400, in.height = 160, in.scale = 150, in.dpiFactor = 1.5;
    EXPECT_EQ(placePluginWindow(in).logLines,
              QStringList({"isOutScreen:true", "appWindow.scaleFactor:1.5 PluginSettingsManager.scale:150"}));
}

TEST_F(PluginWindow, TheWindowIsFixedInSizeAndStyledBySettingNeverToggling)
{
    screens->add(0, 0, 1920, 1080, true, 40);
    for (bool keepTaskbar : {false, true}) {
        shell->calls.clear();
        P::keepTaskbar = keepTaskbar;
        P::topmost = true;
        QWidget window;
        window.setWindowFlag(Qt::Tool, true);  // a tool window already: XOR would bring a taskbar button
        initPluginWindow(window);
        EXPECT_EQ(window.minimumSize(), QSize(400, 160));
        EXPECT_EQ(window.maximumSize(), QSize(400, 160));
        ASSERT_EQ(shell->calls.size(), 2u);
        EXPECT_EQ(shell->calls[0].op, "topmost");
        EXPECT_EQ(shell->calls[0].a, 1);
        EXPECT_EQ(shell->calls[1].op, "toolWindow");
        EXPECT_EQ(shell->calls[1].a, keepTaskbar ? 0 : 1);
        EXPECT_EQ(shell->calls[1].window, platform::WindowHandle(window.winId()));
    }
}

TEST_F(PluginWindow, TheTrackerWritesOnlyWhatChanged)
{
    P::init(1);
    PluginApp app(1);
    app.setWindowFlag(Qt::FramelessWindowHint);
    app.setGeometry(1520, 32, 400, 160);
    app.show();
    PluginWidget *widget = app.pluginWidget();
    EXPECT_EQ(autostart->entries.size(), 0u) << "log-on start is off: no entry";

    timers->advance(1000);  // the tracker starts
    timers->advance(1000);  // its first check
    EXPECT_EQ(P::dx, app.frameGeometry().x());
    EXPECT_EQ(P::width, 400.0);
    P::_writeQueue.waitForFinished();
    const QString file = QDir(appSupport()).filePath(P::fileNameFor(1));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();

    int writes = 0;
    JsonFileStore::setWriteFault([&writes](const QString &) {
        ++writes;
        return QString();
    });
    widget->trackOnce();
    EXPECT_EQ(writes, 0) << "a window that stays puts causes no writes";
    app.move(app.x() + 10, app.y());
    widget->trackOnce();
    JsonFileStore::flushAll();
    EXPECT_EQ(writes, 2) << "the place moved; the size did not";
    EXPECT_EQ(P::dx, app.frameGeometry().x());
    EXPECT_FALSE(first.isEmpty());
}

TEST_F(PluginWindow, EveryStartMakesTheLogOnEntryMatchTheStore)
{
    P::init(1);
    P::startup = true;
    { PluginWidget widget; }
    EXPECT_EQ(autostart->entries.count("Tavlen_plugin_1"), 1u);
    P::startup = false;
    { PluginWidget widget; }
    EXPECT_EQ(autostart->entries.count("Tavlen_plugin_1"), 0u);
}

TEST_F(PluginWindow, TheTopmostSwitchKeepsTheMenuOpenAndStoresTheLastValue)
{
    P::init(1);
    QWidget window;
    window.winId();
    auto *menu = PluginContextMenu::open(&window, QPoint(10, 10));
    QPointer<PluginContextMenu> alive(menu);
    menu->topmostSwitch()->click();
    menu->topmostSwitch()->click();
    EXPECT_TRUE(alive && menu->isVisible());
    EXPECT_FALSE(P::topmost);
    P::_writeQueue.waitForFinished();
    std::vector<int> bands;
    for (const auto &c : shell->calls)
        if (c.op == "topmost")
            bands.push_back(c.a);
    EXPECT_EQ(bands, (std::vector<int>{1, 0}));
    menu->close();
}

TEST_F(PluginWindow, SettingsStartsTheWidgetsSettingsWindowWithItsHandle)
{
    P::init(2);
    QWidget window;
    const auto handle = platform::WindowHandle(window.winId());
    auto *menu = PluginContextMenu::open(&window, QPoint(10, 10));
    QPointer<PluginContextMenu> alive(menu);
    menu->settingsItem()->click();
    QApplication::processEvents();
    EXPECT_FALSE(alive && alive->isVisible());
    ASSERT_EQ(processes->starts.size(), 1u);
    const auto args = decodeLaunchArgument(QString::fromStdString(processes->starts[0].arguments.at(0)));
    ASSERT_TRUE(args);
    EXPECT_EQ((*args)["name"], "plugin_settings");
    EXPECT_EQ((*args)["plugin_index"], 2);
    EXPECT_EQ((*args)["window_handle"].get<qint64>(), qint64(handle));
}

TEST_F(PluginWindow, CloseWidgetRemovesTheEntryAndTheFileThenEnds)
{
    int exits = 0;
    ProcessExit::setExitFunction([&exits](int code) {
        EXPECT_EQ(code, 0);
        ++exits;
    });
    P::init(1);
    P::setStartup(true);
    PluginStartupManager::setEnabled(true, 1);
    const QString file = QDir(appSupport()).filePath(P::fileNameFor(1));

    QWidget window;
    auto *menu = PluginContextMenu::open(&window, QPoint(10, 10));
    menu->closeItem()->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !QFile::exists(file); }));
    EXPECT_TRUE(autostart->entries.empty());
    EXPECT_EQ(exits, 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return timers->pending() > 0; }));
    timers->advance(299);
    EXPECT_EQ(exits, 0);
    timers->advance(1);
    EXPECT_EQ(exits, 1);

    // The next widget of that number starts from defaults.
    P::resetForTests();
    P::init(1);
    EXPECT_FALSE(P::startup);
}

TEST_F(PluginWindow, AFailedStepLeavesTheWidgetRunning)
{
    ProcessExit::setExitFunction([](int) { ADD_FAILURE() << "the widget ended"; });
    P::init(1);
    initLogger();
    struct Case {
        const char *what;
        bool failWrite, failList;
    };
    for (const Case &c : {Case{"a write fails", true, false}, Case{"the log-on list fails", false, true}}) {
        JsonFileStore::setWriteFault([c](const QString &) { return c.failWrite ? QStringLiteral("disk full") : QString(); });
        autostart->fail = c.failList;
        std::optional<bool> ended;
        QObject context;
        PluginContextMenu::closeWidget(&context, [&ended](bool e) { ended = e; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return ended.has_value(); })) << c.what;
        EXPECT_FALSE(*ended) << c.what;
        EXPECT_TRUE(QFile::exists(QDir(appSupport()).filePath(P::fileNameFor(1)))) << c.what;
    }
}

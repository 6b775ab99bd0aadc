// The widget window: its place and size from the store, its styles, the
// position tracker and the close sequence (fake screens, shell and log-on list).
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "design/themed_switch.h"
#include "desktop/desktop_screens.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "process/run_mode.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "plugin/plugin_app.h"
#include "plugin/plugin_context_menu.h"
#include "plugin/plugin_flip_clock_view.h"
#include "plugin/plugin_instance.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "plugin/plugin_window_placement.h"
#include "settings/json_file_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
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
        {"a huge stored place and scale", input(1e300, -1e300, 1e308, 1e308, 1e300, 1, {960, 540}),
         {1920 - 720, 32, 720, 288}},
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

TEST_F(PluginWindow, NoWindowOutgrowsTheLargestScreen)
{
    screens->add(0, 0, 1280, 720, true, 40);
    screens->add(1280, 0, 1920, 1080);
    struct Case {
        double scale, dpiFactor;
        QSize physical;
    };
    const Case cases[] = {
        {100, 1, {400, 160}},      {10000, 1, {720, 288}},    {1e300, 1, {720, 288}},
        {20, 1, {240, 96}},        {180, 2, {1440, 576}},     {180, 3, {1920, 768}},
        {100, 1e6, {1920, 768}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pluginWindowPhysicalSize(c.scale, c.dpiFactor), c.physical) << c.scale << " at " << c.dpiFactor;
    EXPECT_EQ(PluginInstance::logicalSizeForScale(10000, 1), QSize(720, 288));

    // A store holding a scale no settings window offers opens as a widget of the largest size.
    QFile f(QDir(appSupport()).filePath(P::fileNameFor(1)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"scale":10000,"width":16384.0,"height":16000.0})");
    f.close();
    P::init(1);
    QWidget window;
    initPluginWindow(window);
    EXPECT_EQ(window.maximumSize(), QSize(720, 288));
    EXPECT_EQ(window.size(), QSize(720, 288));
}

// Two monitors side by side: 3840 x 2160 at 200 % at the origin, 2880 x 1620
// at 150 % to its right. The toolkit keeps each screen's origin native and
// its size logical.
TEST_F(PluginWindow, AWidgetOnAScaledMonitorComesBackWhereItWasLeft)
{
    struct Case {
        const char *what;
        QPoint logical;     // where the user left the widget
        QRect native;       // what the store holds for it
    };
    const Case cases[] = {
        {"on the 200 % monitor", {500, 250}, {1000, 500, 800, 320}},
        {"on the 150 % monitor", {3840 + 1000, 300}, {3840 + 1500, 450, 600, 240}},
        {"at the 150 % monitor's top left", {3840, 0}, {3840, 0, 600, 240}},
    };
    screens->add(0, 0, 3840, 2160, true, 80);
    screens->add(3840, 0, 2880, 1620);
    screens->list[0].scaleFactor = 2;
    screens->list[1].scaleFactor = 1.5;
    DesktopScreens::install([] {
        return std::vector<DesktopToolkitScreen>{{QRect(0, 0, 1920, 1080), 2}, {QRect(3840, 0, 1920, 1080), 1.5}};
    });
    for (const Case &c : cases) {
        JsonFileStore::resetAll();
        P::resetForTests();
        QFile::remove(QDir(appSupport()).filePath(P::fileNameFor(1)));
        P::init(1);
        {
            // The widget was dragged there: the tracker stores the native frame.
            PluginApp app(1);
            app.setWindowFlag(Qt::FramelessWindowHint);
            initPluginWindow(app);
            app.move(c.logical);
            app.pluginWidget()->trackOnce();
            EXPECT_EQ(QRect(int(P::dx), int(P::dy), int(P::width), int(P::height)), c.native) << c.what;
        }
        P::_writeQueue.waitForFinished();
        // The next start reads the file anew and puts the window back.
        JsonFileStore::resetAll();
        P::resetForTests();
        P::init(1);
        EXPECT_EQ(QRect(int(P::dx), int(P::dy), int(P::width), int(P::height)), c.native) << c.what;
        PluginApp again(1);
        again.setWindowFlag(Qt::FramelessWindowHint);
        initPluginWindow(again);
        EXPECT_EQ(again.geometry(), QRect(c.logical, QSize(400, 160))) << c.what;
        EXPECT_EQ(again.maximumSize(), QSize(400, 160)) << c.what;
    }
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

namespace {
std::vector<PluginContextMenu *> openMenus()
{
    std::vector<PluginContextMenu *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<PluginContextMenu *>(w); menu && menu->isVisible())
            out.push_back(menu);
    return out;
}
}  // namespace

TEST_F(PluginWindow, ALongPressOpensTheMenuAtThePointer)
{
    P::init(1);
    PluginApp app(1);
    app.setWindowFlag(Qt::FramelessWindowHint);
    app.setGeometry(100, 100, 400, 160);
    app.show();
    struct Case {
        const char *what;
        bool drag, release;
        int holdMs;
        bool opens;
    };
    const Case cases[] = {
        {"held still for 500 ms", false, false, 500, true},
        {"held still for 499 ms", false, false, 499, false},
        {"released before", false, true, 500, false},
        {"dragged: the window moves instead", true, false, 500, false},
    };
    QWidget *target = app.pluginWidget()->clockView();
    for (const Case &c : cases) {
        const QPoint at(50, 40);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        if (c.drag) {
            const QPoint to = at + QPoint(60, 0);
            QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(target, &move);
        }
        if (c.release)
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        timers->advance(c.holdMs);
        const auto menus = openMenus();
        EXPECT_EQ(menus.size(), c.opens ? 1u : 0u) << c.what;
        if (c.opens && !menus.empty())
            EXPECT_EQ(menus.front()->pos(), target->mapToGlobal(at)) << c.what;
        if (!c.release)
            QTest::mouseRelease(target, Qt::LeftButton, {}, c.drag ? at + QPoint(60, 0) : at);
        for (PluginContextMenu *menu : openMenus())
            menu->close();
        timers->advance(1000);
    }
}

TEST_F(PluginWindow, TheMenuScalesAndFadesInOver150MsAndFadesOutOver75)
{
    OverlayLayer::setReducedMotion(false);
    P::init(1);
    QWidget window;
    window.winId();
    QPointer<PluginContextMenu> menu = PluginContextMenu::open(&window, QPoint(10, 10));
    QAbstractAnimation *in = menu->animation();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->duration(), 150);
    in->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(menu->windowOpacity(), 0.0);
    EXPECT_LT(menu->contentScale(), 0.9);
    in->setCurrentTime(75);
    EXPECT_GT(menu->windowOpacity(), 0.0);
    EXPECT_GT(menu->contentScale(), 0.8);
    EXPECT_LT(menu->contentScale(), 1.0);
    in->setCurrentTime(150);
    EXPECT_DOUBLE_EQ(menu->windowOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(menu->contentScale(), 1.0);

    menu->close();
    ASSERT_TRUE(menu && menu->isVisible()) << "the menu fades out before it goes";
    QAbstractAnimation *out = menu->animation();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->duration(), 75);
    out->setCurrentTime(40);
    EXPECT_GT(menu->windowOpacity(), 0.0);
    EXPECT_LT(menu->windowOpacity(), 1.0);
    out->setCurrentTime(75);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu) << "gone once faded";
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

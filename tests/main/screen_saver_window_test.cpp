// The screensaver window finds its monitor by the system's enumeration order,
// logs where it goes, and its input layer keeps keys in the preview.
#include "common/test_support.h"
#include "fakes/fake_platform.h"
#include "process/logger.h"
#include "main/process_roles.h"
#include "screensaver/screen_saver_app.h"
#include "screensaver/screen_saver_placement.h"
#include "settings/settings_manager.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using TestSupport::IsolatedTest;

namespace {

class ScreenSaverWindow : public IsolatedTest {};

TEST_F(ScreenSaverWindow, NumbersMonitorsInEnumerationOrder)
{
    const auto screens = FakeScreens::install();
    // Enumeration order: the primary screen is not the first one.
    screens->add(-1280, 0, 1280, 1024);
    screens->add(0, 0, 1920, 1080, true);
    screens->add(1920, -200, 1024, 768);
    const struct {
        int index;
        bool fullScreen;
        QPoint position;
    } cases[] = {
        {1, true, {-1280, 0}},
        {2, true, {0, 0}},
        {3, true, {1920, -200}},
        {4, false, {7, 9}},
        {0, false, {7, 9}},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.move(7, 9);
        initScreenSaverWindow(window, c.index);
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowFullScreen), c.fullScreen) << c.index;
        EXPECT_EQ(window.pos(), c.position) << c.index;
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.index;
    }
}

}  // namespace

namespace {

QString logText()
{
    QFile f(logFilePath(QString()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST_F(ScreenSaverWindow, PlacesOnItsMonitorsFrameAndLogsTheDisplayLine)
{
    const auto screens = FakeScreens::install();
    screens->add(0, 0, 1920, 1080, true);
    screens->add(-1280, -300, 1280, 1024);  // left of and above the primary
    screens->add(1920, 0, 2560, 1440);
    screens->list[2].scaleFactor = 1.5;
    const struct {
        int index;
        std::optional<QPoint> corner;
        const char *line;
    } cases[] = {
        {1, QPoint(0, 0), "Display 1 Scale:1.0 width:1920.0 height:1080.0 dx:0.0 dy:0.0"},
        {2, QPoint(-1280, -300), "Display 2 Scale:1.0 width:1280.0 height:1024.0 dx:-1280.0 dy:-300.0"},
        {3, QPoint(1920, 0), "Display 3 Scale:1.5 width:2560.0 height:1440.0 dx:1920.0 dy:0.0"},
        {4, std::nullopt, nullptr},
        {0, std::nullopt, nullptr},
        {-1, std::nullopt, nullptr},
    };
    for (const auto &c : cases) {
        const auto placed = placeScreenSaver(screens->list, c.index);
        ASSERT_EQ(placed.has_value(), c.corner.has_value()) << c.index;
        if (!placed)
            continue;
        EXPECT_EQ(placed->corner, *c.corner) << c.index;
        EXPECT_EQ(placed->displayLine, QString::fromLatin1(c.line)) << c.index;
    }

    // The window: the line in the log, or none beyond the monitors.
    initLogger();
    for (int index : {2, 4}) {
        QWidget window;
        initScreenSaverWindow(window, index);
    }
    const QString log = logText();
    EXPECT_EQ(log.count("initScreenSaverWindow"), 2);
    EXPECT_EQ(log.count("Display "), 1);
    EXPECT_TRUE(log.contains(cases[1].line));
}

TEST(ScreenSaverPlacementRules, RealsAlwaysCarryADecimalPointAndScreensMatchByCorner)
{
    const struct {
        double value;
        const char *text;
    } reals[] = {{1920, "1920.0"}, {0, "0.0"}, {-1280, "-1280.0"}, {1.25, "1.25"}, {1.5, "1.5"}, {0.1, "0.1"}};
    for (const auto &c : reals)
        EXPECT_EQ(realText(c.value), QString::fromLatin1(c.text)) << c.value;

    // Qt keeps a screen's origin in physical pixels; a scaled origin matches too.
    const std::vector<ToolkitScreen> toolkit = {
        {QRect(0, 0, 1920, 1080), 1.0}, {QRect(1920, 0, 1280, 720), 2.0}, {QRect(1000, 0, 800, 600), 2.0}};
    EXPECT_EQ(matchingScreen({0, 0}, toolkit), 0);
    EXPECT_EQ(matchingScreen({1920, 0}, toolkit), 1);
    EXPECT_EQ(matchingScreen({2000, 0}, toolkit), 2);
    EXPECT_EQ(matchingScreen({5, 5}, toolkit), -1);
}

TEST_F(ScreenSaverWindow, ThePreviewKeepsKeysFromTheWindowAndPointerInputIsTheSameInBoth)
{
    for (bool preview : {false, true}) {
        QWidget window;
        auto *body = new QWidget;
        auto *app = new ScreenSaverApp(preview, body, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(app);
        int shortcuts = 0;
        auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Space), &window);
        QObject::connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
        window.resize(320, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(TestSupport::waitFor([&] { return app->layer()->hasFocus(); })) << "the layer takes the focus";
        EXPECT_EQ(app->backgroundPage()->palette().color(QPalette::Window).rgba(), SettingsManager::_backgroundColor);
        QTest::keyClick(app->layer(), Qt::Key_Space);
        EXPECT_EQ(shortcuts, preview ? 0 : 1) << preview;

        // A press over the page is caught by the layer in both modes.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(app->layer(), &press);
        EXPECT_TRUE(press.isAccepted()) << preview;
    }
}

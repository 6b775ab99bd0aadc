// The compact timer and full screen of a running countdown in the real main
// window under X11: the window shrinks to 400 x 160 24 pixels in from the
// top right, stays on top without a taskbar entry and shows the compact view;
// "Current window" puts it back where it was. Full screen covers the monitor
// and comes back to the window's size. TAVLEN_GRAB_DIR keeps pictures.
#include "flip_clock/countdown_page_fixture.h"
#include "flip_clock/countdown_day_badge.h"
#include "flip_clock/desktop_compact_timer.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "shell/app_window.h"
#include "main/process_roles.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace std::chrono;

namespace {

class CompactWindowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
        SettingsManager::_firstRun = false;  // no welcome dialog over the window
        SettingsManager::_flipClockMode = 1;
        SettingsManager::_countdownTargetTime = clock->now().addSecs(25 * 60);
        SettingsManager::_countdownDuration = microseconds(minutes(30));
        FlipClockPageServices::instance().replacePage = [](FlipClockPage *page) { page->replaceWithNewPage(); };
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        CountdownPageTest::TearDown();
    }
    // The main window as the settings role places it: 1080 x 760, centred, frameless and see-through.
    AppWindow *showMainWindow()
    {
        AppWindow *window = AppWindow::instance();
        initSettingsWindow(*window, QSize(1080, 760));
        window->setPage(new FlipClockPage);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        settle();
        windowPage()->state()->build();
        settle();
        return window;
    }
    // Moves the timers on in small steps until done holds (the store's
    // writes finish on their own thread meanwhile).
    bool runUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 300; ++i) {
            if (done())
                return true;
            runSettled(10);
            QTest::qWait(5);
        }
        return done();
    }
    void runSettled(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 50) {
            timers->advanceWithClock(*clock, std::min<qint64>(50, ms - done));
            settle();
        }
    }
};

TEST_F(CompactWindowTest, CompactTakesTheTopRightAndCurrentWindowPutsTheWindowBack)
{
    AppWindow *window = showMainWindow();
    ASSERT_TRUE(window);
    const QRect before = window->geometry();
    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("running-timer-enter-compact"));
    ASSERT_TRUE(button) << "the Mini widget button of a running countdown";
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([] { return SettingsManager::_desktopCompactActive; }));
    runSettled(300);

    const QRect area = window->screen()->availableGeometry();
    ASSERT_TRUE(TestSupport::waitFor([&] { return window->geometry().size() == QSize(400, 160); }));
    EXPECT_EQ(window->geometry().topLeft(), QPoint(area.right() + 1 - 400 - 24, area.top() + 24));
    EXPECT_EQ(window->minimumSize(), QSize(400, 160)) << "locked at its size";
    EXPECT_EQ(window->maximumSize(), QSize(400, 160));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->property("tavlenSkipTaskbar").toBool()) << "no taskbar entry";
    EXPECT_TRUE(window->isVisible());
    auto *view = window->findChild<DesktopCompactTimer *>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->size(), QSize(400, 160));
    runSettled(1000);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 50));
    runSettled(300);
    EXPECT_TRUE(view->controlsVisible());
    QTest::qWait(250);  // the overlay slides in on real time
    grab(window, QStringLiteral("compact-window.png"));

    // Dragged elsewhere, then back to the current window.
    window->move(200, 300);
    settle();
    auto *expand = view->findChild<QAbstractButton *>(QStringLiteral("compact-action-expand"));
    ASSERT_TRUE(expand);
    QTest::mouseClick(expand, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !window->findChild<DesktopCompactTimer *>(); }));
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(window->geometry(), before);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->property("tavlenSkipTaskbar").toBool());
    EXPECT_EQ(SettingsManager::_desktopCountdownCompactX, 200);
    EXPECT_EQ(SettingsManager::_desktopCountdownCompactY, 300);
    EXPECT_EQ(SettingsManager::_flipClockMode, 1) << "the timer runs on in the normal window";
    grab(window, QStringLiteral("compact-left.png"));
}

TEST_F(CompactWindowTest, TheDayBadgeCountsToTheTargetAResumeInTheCompactWindowMoved)
{
    SettingsManager::_countdownTargetTime = clock->now().addSecs(24 * 3600 + 55);
    AppWindow *window = showMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(windowPage()->state()->dayBadge());
    EXPECT_EQ(windowPage()->state()->dayBadge()->days(), 1);
    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("running-timer-enter-compact"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([] { return SettingsManager::_desktopCompactActive; }));
    runSettled(300);
    auto *view = window->findChild<DesktopCompactTimer *>();
    ASSERT_TRUE(view);
    const auto press = [&](const char *key) {
        if (!view->controlsVisible()) {
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 50));
            runSettled(300);
        }
        auto *action = view->findChild<QAbstractButton *>(QString::fromLatin1(key));
        ASSERT_TRUE(action) << key;
        QTest::mouseClick(action, Qt::LeftButton);
        runSettled(100);
    };
    press("compact-action-pause");
    ASSERT_TRUE(windowPage()->state()->_countdownPaused);
    clock->set(clock->now().addSecs(75));  // paused past the day's edge of the old target
    press("compact-action-pause");
    ASSERT_FALSE(windowPage()->state()->_countdownPaused);
    press("compact-action-expand");
    ASSERT_TRUE(runUntil([&] { return !window->findChild<DesktopCompactTimer *>(); }));
    runSettled(1500);
    CountdownDayBadge *badge = windowPage()->state()->dayBadge();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->days(), 1) << "a day and 50 s were left at the pause";
    EXPECT_TRUE(badge->isVisible());
    grab(window, QStringLiteral("day-badge-after-compact-resume.png"));
}

TEST_F(CompactWindowTest, FullScreenCoversTheMonitorAndComesBackToTheWindowSize)
{
    AppWindow *window = showMainWindow();
    ASSERT_TRUE(window);
    windowPage()->state()->_scheduleDesktopCountdownFullscreen(true);
    runSettled(250);
    const QRect screen = window->screen()->geometry();
    ASSERT_TRUE(TestSupport::waitFor([&] { return window->geometry() == screen; }));
    EXPECT_TRUE(window->isFullScreen());
    grab(window, QStringLiteral("fullscreen.png"));

    windowPage()->state()->_exitDesktopCountdownFullscreenIfNeeded();
    runSettled(250);
    ASSERT_TRUE(TestSupport::waitFor([&] { return window->size() == QSize(1080, 760); }));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->minimumSize(), QSize(1080, 760));
    const QPoint off = window->geometry().center() - window->screen()->availableGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << "centred on its screen";
}

}  // namespace

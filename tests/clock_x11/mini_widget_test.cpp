// A count-up moved into the mini widget and back, read from the display
// itself: the compact window shows its cards and the main window its clock
// again afterwards (neither is a black window), with and without a window
// manager (one runs when the environment names it, see below).
#include "clock_window_fixture.h"

#include "flip_clock/desktop_compact_timer.h"

#include <QAbstractButton>
#include <QScreen>

namespace {

class MiniWidgetTest : public ClockWindowTest {
protected:
    void SetUp() override
    {
        ClockWindowTest::SetUp();
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
        SettingsManager::_flipClockMode = 2;
        SettingsManager::_countupStartTime = clock->now().addSecs(-83);
        FlipClockPageServices::instance().replacePage = [](FlipClockPage *page) { page->replaceWithNewPage(); };
    }
    // Lets real time pass for the window system (mapping, painting, flushing).
    void waitOnScreen(int ms)
    {
        for (int done = 0; done < ms; done += 50) {
            QTest::qWait(50);
            settle();
        }
    }
    // The share of the window's pixels on the display that are not black.
    double litShare(QWidget *window)
    {
        const QImage image = onScreen(window);
        if (image.isNull())
            return 0;
        qint64 lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 40)
                    ++lit;
        return double(lit) / (double(image.width()) * image.height());
    }
    bool runUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 300 && !done(); ++i) {
            runSettled(10);
            QTest::qWait(5);
        }
        return done();
    }
};

TEST_F(MiniWidgetTest, TheMiniWidgetAndTheWindowAfterItAreDrawnOnTheDisplay)
{
    // A light theme background, so that the main window's clock page lights
    // most of the window when it is drawn.
    SettingsManager::_backgroundColor = 0xFFF0F0F0;
    AppWindow *window = showMainWindow();
    ASSERT_TRUE(window);
    waitOnScreen(300);
    const double before = litShare(window);
    keep(onScreen(window), QStringLiteral("mini-before.png"));
    ASSERT_GT(before, 0.5) << "the main window is drawn before anything happens";

    auto *enter = window->findChild<QAbstractButton *>(QStringLiteral("running-timer-enter-compact"));
    ASSERT_TRUE(enter);
    clickOn(enter, enter->rect().center());
    ASSERT_TRUE(runUntil([] { return SettingsManager::_desktopCompactActive; }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return window->geometry().size() == QSize(400, 160); }));
    runSettled(1000);
    waitOnScreen(500);
    auto *view = window->findChild<DesktopCompactTimer *>();
    ASSERT_TRUE(view);
    keep(onScreen(window), QStringLiteral("mini-widget.png"));
    EXPECT_GT(litShare(window), 0.05) << "the mini widget shows its cards and digits, not a black window";

    // Its controls, then "Current window".
    clickOn(view, QPoint(200, 60));
    runSettled(300);
    waitOnScreen(300);
    auto *expand = view->findChild<QAbstractButton *>(QStringLiteral("compact-action-expand"));
    ASSERT_TRUE(expand);
    clickOn(expand, expand->rect().center());
    ASSERT_TRUE(runUntil([&] { return !window->findChild<DesktopCompactTimer *>(); }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return window->size() == QSize(1080, 760); }));
    runSettled(1000);
    waitOnScreen(500);
    keep(onScreen(window), QStringLiteral("mini-after.png"));
    EXPECT_GT(litShare(window), 0.5) << "the main window is drawn again, not black";
    EXPECT_EQ(SettingsManager::_flipClockMode, 2) << "the count-up runs on";
}

}  // namespace

// The clock page's countdown and count-up on the real settings store: the
// picker's hand-over, a failed write in it, pause and resume, the end in the
// main window, the timer button, and the day badge.
#include "countdown_page_fixture.h"
#include "fakes/fake_moment_video.h"
#include "flip_clock/countdown_day_badge.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/flip_clock.h"
#include "settings/countdown_completed_dialog.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include "utils/countdown_picker/countdown_desktop_dialog.h"

namespace {

const QDate kDay(2026, 12, 17);
QDateTime at(int h, int m, int s, int ms = 0) { return QDateTime(kDay, QTime(h, m, s, ms)); }

class CountdownFlowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        FlipClockPageServices &services = FlipClockPageServices::instance();
        services.replacePage = [this](FlipClockPage *) { ++replaced; };
        services.showCountdownCompleted = [this](FlipClockPage *) { ++completedDialogs; };
    }
    void TearDown() override
    {
        page.reset();
        CountdownPageTest::TearDown();
    }

    _FlipClockPageState *open(QSize size = QSize(1920, 1080))
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(size);
        page->show();
        page->state()->build();
        return page->state();
    }
    template <typename F> static void finish(const F &future)
    {
        ASSERT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
    }
    static bool failed(QFuture<void> future)
    {
        try {
            future.waitForFinished();
        } catch (const SettingsWriteError &) {
            return true;
        }
        return false;
    }
    // A process restart: what reached the file.
    static void reload()
    {
        ASSERT_TRUE(SettingsManager::flush(5000));
        SettingsManager::reset();
        SettingsManager::init(RunMode::settings);
    }

    std::unique_ptr<FlipClockPage> page;
    int replaced = 0;
    int completedDialogs = 0;
};

TEST_F(CountdownFlowTest, FiveSecondsFromThePickerTargetTheDisplayTimeAndReplaceThePage100MsLater)
{
    _FlipClockPageState *state = open();
    SettingsManager::_desktopFullscreenActive = true;
    QFuture<void> started = state->_onCountdownPickerSubmit(CountdownType::countdown, 0, 0, 5, std::nullopt, 2.0,
                                                            false, false);
    finish(started);
    EXPECT_FALSE(failed(started));
    EXPECT_FALSE(SettingsManager::_desktopFullscreenActive) << "neither full screen nor compact was chosen";
    run(99);
    EXPECT_EQ(replaced, 0);
    run(1);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(*SettingsManager::_countdownTargetTime, at(10, 0, 5, 400));
    EXPECT_EQ(SettingsManager::_flipClockMode, 1);
    EXPECT_EQ(*SettingsManager::_countdownDuration, std::chrono::seconds(5));
    EXPECT_EQ(SettingsManager::_countdownLoopInterval, 2.0);
}

TEST_F(CountdownFlowTest, CountUpStartsAtTheHandedStartOrTheWallClock)
{
    _FlipClockPageState *state = open();
    const QDateTime custom(QDate(2031, 1, 2), QTime(3, 4, 5));
    finish(state->_onCountdownPickerSubmit(CountdownType::countup, 0, 0, 0, custom, 0, false, false));
    EXPECT_EQ(*SettingsManager::_countupStartTime, custom);
    EXPECT_EQ(SettingsManager::_flipClockMode, 2);
    finish(state->_onCountdownPickerSubmit(CountdownType::countup, 0, 0, 0, std::nullopt, 0, false, false));
    EXPECT_EQ(*SettingsManager::_countupStartTime, clock->now());
    reload();
    EXPECT_EQ(*SettingsManager::_countupStartTime, clock->now());
}

TEST_F(CountdownFlowTest, AFailedWriteStopsTheStartSetsTimeModeAndFailsTheHandOver)
{
    _FlipClockPageState *state = open();
    auto count = std::make_shared<int>(0);
    // target, duration, mode: the third write fails.
    JsonFileStore::setWriteFault([count](const QString &) { return ++*count == 3 ? QStringLiteral("disk full") : QString(); });
    QFuture<void> started = state->_onCountdownPickerSubmit(CountdownType::countdown, 0, 10, 0, std::nullopt, 1.0,
                                                            false, false);
    finish(started);
    EXPECT_TRUE(failed(started));
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_EQ(SettingsManager::_countdownLoopInterval, 0) << "the steps after the failure did not run";
    run(1000);
    EXPECT_EQ(replaced, 0) << "no page from half-written values";
}

TEST_F(CountdownFlowTest, APauseMovesTheTargetOrTheStartByItsWallClockLength)
{
    struct Case {
        int mode;
        qint64 pauseMs;
        qint64 moved;
    } cases[] = {{1, 600'000, 600'000}, {2, 90'000, 90'000}, {1, -60'000, 0}};
    for (const Case &c : cases) {
        replaced = 0;
        clock->set(at(10, 0, 0));
        SettingsManager::_flipClockMode = c.mode;
        SettingsManager::_countdownTargetTime = at(11, 0, 0);
        SettingsManager::_countupStartTime = at(9, 0, 0);
        _FlipClockPageState *state = open();
        const QDateTime before = c.mode == 1 ? at(11, 0, 0) : at(9, 0, 0);
        state->_toggleCountdownPaused();
        EXPECT_TRUE(state->_countdownPaused);
        EXPECT_EQ(*state->_pausedDisplayTime, at(10, 0, 0));
        clock->advanceMs(c.pauseMs);  // a negative one: the clock was set back
        state->_toggleCountdownPaused();
        EXPECT_FALSE(state->_countdownPaused);
        EXPECT_FALSE(state->_pausedAt);
        const QDateTime after = c.mode == 1 ? *SettingsManager::_countdownTargetTime : *SettingsManager::_countupStartTime;
        EXPECT_EQ(before.msecsTo(after), c.moved) << c.mode << " " << c.pauseMs;
        ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; })) << "the new page shows the moved time";
    }
    reload();
    EXPECT_EQ(*SettingsManager::_countupStartTime, at(9, 1, 30));
}

TEST_F(CountdownFlowTest, TheEndChimesOnceOpensTheDialogStoresTimeModeAndReplacesThePage)
{
    clock->set(at(10, 0, 0));
    finish(SettingsManager::setFlipClockMode(1));
    SettingsManager::_countdownTargetTime = at(10, 0, 2);
    _FlipClockPageState *state = open();
    state->_timeStream->listen([](const QDateTime &) {});
    run(2000);
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::countdownEnd));
    run(3000);
    EXPECT_EQ(chimes(), 1) << "ticks keep arriving at the target";
    EXPECT_EQ(completedDialogs, 1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
}

TEST_F(CountdownFlowTest, APastTargetEndsOnTheFirstTickInTheCompletedDialog)
{
    FlipClockPageServices::instance().reset();  // the real dialog
    FlipClockPageServices::instance().replacePage = [this](FlipClockPage *) { ++replaced; };
    FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = at(9, 0, 0);  // already past
    _FlipClockPageState *state = open();
    state->_timeStream->listen([](const QDateTime &) {});
    EXPECT_TRUE(state->_countdownCompletionHandled);
    EXPECT_EQ(chimes(), 1);
    ASSERT_TRUE(countdownCompletedDialogOpen());
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::countdownEnd)) << "held while the dialog is open";
    auto *content = page->findChild<CountdownCompletedContent *>();
    ASSERT_TRUE(content);
    content->button()->click();
    settle();
    EXPECT_FALSE(countdownCompletedDialogOpen());
    EXPECT_FALSE(TickSilence::isHeld());
}

TEST_F(CountdownFlowTest, ACountdownEndingDuringAMomentHearsTheTickAgainAfterTheDialog)
{
    // The real dialog and page replacement, in the main window.
    FlipClockPageServices::instance().reset();
    FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    std::shared_ptr<FakeMomentVideoBackend> video = FakeMomentVideoBackend::install();
    video->defaults.durationMs = 60'000;  // the moment outlasts the countdown
    SettingsManager::_bimSound = true;
    SettingsManager::_showSeconds = true;
    SettingsManager::_countdownShowSeconds = true;
    clock->set(at(10, 0, 0));
    finish(SettingsManager::setFlipClockMode(1));
    SettingsManager::_countdownTargetTime = at(10, 0, 3);
    ASSERT_TRUE(showClockWindow());
    FlipClockPage *first = windowPage();
    CountdownMoment newYear;
    newYear.id = QStringLiteral("default_newyear");
    newYear.title = QStringLiteral("New Year");
    newYear.videoPath = QStringLiteral("assets/videos/newyear.mp4");
    first->state()->_onMomentReached(std::make_shared<const CountdownMoment>(newYear), at(10, 0, 1).toMSecsSinceEpoch());
    timers->runDue();
    ASSERT_TRUE(TickSilence::isHeldBy(TickSilence::momentPlayback));

    run(3000);  // the countdown ends while the moment plays; its page goes
    ASSERT_TRUE(TestSupport::waitFor([&] {
        timers->runDue();
        return windowPage() && windowPage() != first;
    }));
    settle();
    windowPage()->state()->build();
    ASSERT_TRUE(countdownCompletedDialogOpen());
    auto *content = AppWindow::instance()->findChild<CountdownCompletedContent *>();
    ASSERT_TRUE(content);
    content->button()->click();
    settle();
    EXPECT_FALSE(TickSilence::isHeld()) << QStringList(TickSilence::owners().values()).join(',').toStdString();
    const std::size_t ticks = backend->matching("bim.play").size();
    run(2000);
    EXPECT_GT(backend->matching("bim.play").size(), ticks) << "the tick plays again";
}

TEST_F(CountdownFlowTest, TheTimerButtonOpensThePickerInTimeModeAndLeavesARunningTimer)
{
    finish(SettingsManager::setCountdownLoopCount(3));
    open();
    ClockPageHooks::instance().onTapCountdown(page.get());
    EXPECT_EQ(SettingsManager::_countdownLoopCount, 0);
    EXPECT_TRUE(page->window()->findChild<CountdownDesktopDialog *>());

    SettingsManager::_flipClockMode = 2;
    SettingsManager::_countupStartTime = at(9, 0, 0);
    SettingsManager::_desktopFullscreenActive = true;
    open();
    ClockPageHooks::instance().onTapCountdown(page.get());
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_FALSE(SettingsManager::_desktopFullscreenActive) << "the presentation was left first";
}

TEST_F(CountdownFlowTest, DayBadgeGeometry)
{
    struct Case {
        int days;
        double digitWidth, digitHeight;
        bool landscape;
        double height, width, gap;
        QPointF topLeft;
    } cases[] = {
        // h = 180 x 0.26 = 46.8; upper 100 x 2 x 0.56 = 112.
        {100, 100, 180, true, 46.8, 46.8 * 1.52, 10.8, {0, -46.8 - 10.8}},
        {9, 100, 180, true, 46.8, 46.8 * 1.15, 10.8, {0, -46.8 - 10.8}},
        {10, 100, 180, false, 46.8, 46.8 * 1.22, 10.8, {-46.8 * 1.22 - 10.8, 0}},
        // Small digits: h 28 and gap 6 at their lower bounds.
        {5, 40, 60, true, 28, 28 * 1.15, 6, {0, -34}},
        // Tall, narrow digits: the width's lower bound (56 x 1.15) passes the upper (20 x 2 x 0.56): the lower wins.
        {150, 20, 400, true, 56, 56 * 1.15, 14, {0, -70}},
    };
    for (const Case &c : cases) {
        const DayBadgeGeometry g = dayBadgeGeometry(c.days, c.digitWidth, c.digitHeight, c.landscape);
        EXPECT_DOUBLE_EQ(g.height, c.height) << c.days;
        EXPECT_DOUBLE_EQ(g.width, c.width) << c.days;
        EXPECT_DOUBLE_EQ(g.gap, c.gap) << c.days;
        EXPECT_NEAR(g.topLeft.x(), c.topLeft.x(), 1e-9) << c.days;
        EXPECT_NEAR(g.topLeft.y(), c.topLeft.y(), 1e-9) << c.days;
    }
}

TEST_F(CountdownFlowTest, TheDayBadgeCountsWholeDaysAndEmptiesBelowOne)
{
    clock->set(at(10, 0, 0));
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = at(10, 0, 0).addDays(2).addSecs(3 * 3600);
    _FlipClockPageState *state = open();
    CountdownDayBadge *badge = state->dayBadge();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->days(), 2);
    EXPECT_TRUE(badge->isVisible());
    const int changes = badge->changes();
    run(3000);
    EXPECT_EQ(badge->changes(), changes) << "only a new number is passed on";
    clock->set(at(12, 59, 58).addDays(2));
    run(1000);
    EXPECT_EQ(badge->days(), 0);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(_FlipClockPageState::_remainingCountdownDays(at(10, 0, 0).addDays(100), at(10, 0, 0)), 100);
    EXPECT_EQ(_FlipClockPageState::_remainingCountdownDuration(at(10, 0, 0), at(10, 0, 5)), std::chrono::milliseconds(0));
}

TEST_F(CountdownFlowTest, TheDayBadgeTakesTheColoursOfANewTheme)
{
    clock->set(at(10, 0, 0));
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = at(11, 0, 0).addDays(3);
    _FlipClockPageState *state = open();
    auto *flipClock = page->findChild<FlipClock *>();
    ASSERT_TRUE(flipClock && state->dayBadge());
    const quint32 oldCard = flipClock->config().panelColor;
    const quint32 oldDigit = flipClock->config().digitColor;
    // The carousel's next theme: other card and digit colours.
    const ThemeItem *next = nullptr;
    for (const ThemeItem &t : SettingsManager::themeList()) {
        SettingsManager::_applyThemeInMemory(t);
        state->build();
        flipClock = page->findChild<FlipClock *>();
        if (flipClock->config().panelColor != oldCard && flipClock->config().digitColor != oldDigit) {
            next = &t;
            break;
        }
    }
    ASSERT_TRUE(next);
    run(1000);
    CountdownDayBadge *badge = state->dayBadge();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->cardColor(), flipClock->config().panelColor);
    EXPECT_EQ(badge->digitColor(), flipClock->config().digitColor);
    EXPECT_EQ(badge->days(), 3);
}

TEST_F(CountdownFlowTest, LeavingATimerWhoseWriteFailsFinishesTheSwitchAndSaysSo)
{
    SettingsManager::_flipClockMode = 2;
    SettingsManager::_countupStartTime = at(9, 0, 0);
    SettingsManager::_desktopFullscreenActive = true;
    open();
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    ClockPageHooks::instance().onTapCountdown(page.get());
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; })) << "no page left between the two";
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_FALSE(SettingsManager::_desktopFullscreenActive);
    EXPECT_TRUE(AppToast::currentText().startsWith(QStringLiteral("Save failed"))) << "the user is told";
}

}  // namespace

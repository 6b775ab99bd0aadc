// The countdown-completed dialog: its edge cases over a plain window, and a
// whole loop over the real main window, whose page is replaced right after
// the dialog opens and again when the next-time countdown runs out.
#include "dialogs_fixture.h"

#include "fakes/fake_clock.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "settings/countdown_completed_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

using SM = SettingsManager;
using namespace std::chrono_literals;

const QDate kDay(2026, 12, 17);

class CountdownCompletedTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(kDay, QTime(10, 0, 0)));
        SM::_countdownDuration = std::chrono::microseconds(5min);
    }
    void TearDown() override
    {
        DialogsTest::TearDown();
        clock.reset();
    }

    // What the clock page does at a countdown's end before the dialog: the
    // tick held and white noise (playing) paused.
    void countdownEnded()
    {
        PlayerManager::playWhiteNoise(QStringLiteral("sounds/background/rain.mp3"), 0.5);
        PlayerManager::pauseWhiteNoise();
        TickSilence::hold(TickSilence::countdownEnd);
    }
    int resumes() const { return int(backend->matching(QStringLiteral("whiteNoise.resume")).size()); }

    CountdownCompletedContent *content(QWidget *context) const
    {
        OverlayLayer *layer = top(context);
        return layer ? layer->findChild<CountdownCompletedContent *>() : nullptr;
    }

    // Moves the clock and the timers on together.
    void run(qint64 ms) { timers->advanceWithClock(*clock, ms); }

    FlipClockPage *mainPage() const
    {
        QWidget *root = AppWindow::instance()->page();
        return root ? root->findChild<FlipClockPage *>() : nullptr;
    }

    std::unique_ptr<FakeClock> clock;
};

TEST_F(CountdownCompletedTest, WithoutALoopTheDialogOnlyClosesAndEndsTheCount)
{
    openWindow();
    for (double interval : {0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(interval);
        SM::_countdownLoopInterval = interval;
        SM::_countdownLoopCount = 5;
        countdownEnded();
        const int before = resumes();
        QFuture<QVariant> closed = showCountdownCompleted(window.get());
        CountdownCompletedContent *c = content(window.get());
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->loopMode());
        EXPECT_FALSE(c->nextTime());
        EXPECT_FALSE(c->countLabel());
        EXPECT_EQ(c->button()->text(), "Close");
        EXPECT_EQ(SM::_countdownLoopCount, 5) << "no count is raised";
        EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::countdownEnd));
        EXPECT_TRUE(countdownCompletedDialogOpen());
        QTest::mouseClick(c->button(), Qt::LeftButton);
        EXPECT_TRUE(closed.isFinished());
        EXPECT_EQ(SM::_countdownLoopCount, 0);
        EXPECT_FALSE(TickSilence::isHeld());
        EXPECT_EQ(resumes(), before + 1);
        EXPECT_FALSE(countdownCompletedDialogOpen());
        settle();
    }
}

TEST_F(CountdownCompletedTest, TheKeyboardStartsOnItsButtonAndEscapePressesIt)
{
    openWindow();
    struct Case {
        double interval;  // minutes; 0: no loop
        const char *button;
    } cases[] = {{0, "Close"}, {1.5, "Cancel"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.button);
        SM::_countdownLoopInterval = k.interval;
        SM::_countdownLoopCount = 0;
        countdownEnded();
        const int before = resumes();
        QFuture<QVariant> closed = showCountdownCompleted(window.get());
        CountdownCompletedContent *c = content(window.get());
        ASSERT_TRUE(c);
        auto *title = c->findChild<QLabel *>(QStringLiteral("countdownCompletedTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), QStringLiteral("⏰ Countdown Complete")) << "a space after the clock";
        EXPECT_EQ(c->button()->text(), k.button);
        EXPECT_EQ(window->focusWidget(), c->button()) << "the dialog opens with the focus on its button";
        // Escape where the keyboard is: as the button's click.
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(closed.isFinished());
        EXPECT_EQ(SM::_countdownLoopCount, 0);
        EXPECT_FALSE(TickSilence::isHeld());
        EXPECT_EQ(resumes(), before + 1);
        EXPECT_FALSE(countdownCompletedDialogOpen());
        settle();
    }
}

TEST_F(CountdownCompletedTest, LoopIntervalsBecomeWholeSecondsOfTheNextTimeCountdown)
{
    struct Case {
        double minutes;
        std::optional<int> seconds;
    } cases[] = {
        {1.5, 90},
        {0.01, 0},  // 0.6 s, cut
        {25, 1500},
        {0, std::nullopt},
        {-1, std::nullopt},
        {std::nan(""), std::nullopt},
        {1e300, std::numeric_limits<int>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(countdownLoopSeconds(c.minutes), c.seconds) << c.minutes;
}

TEST_F(CountdownCompletedTest, ShortLoopStartsAtZeroAndEndsAfterItsFirstStep)
{
    openWindow();
    SM::_countdownLoopInterval = 0.01;
    countdownEnded();
    showCountdownCompleted(window.get());
    CountdownCompletedContent *c = content(window.get());
    ASSERT_TRUE(c && c->nextTime());
    EXPECT_EQ(c->nextTime()->text(), "00:00");
    EXPECT_EQ(c->button()->text(), "Cancel");
    c->nextTime()->tick();
    EXPECT_EQ(openLayers(), 0);
    EXPECT_EQ(SM::_flipClockMode, 1) << "the countdown starts again";
    EXPECT_EQ(SM::_countdownLoopCount, 1) << "the loop goes on";
}

TEST_F(CountdownCompletedTest, LoopCountRisesPerCompletionAndStopsAtTheIntegerMaximum)
{
    openWindow();
    SM::_countdownLoopInterval = 1;
    struct Case {
        int stored, shown;
    } cases[] = {{0, 1}, {1, 2}, {-3, 1}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const Case &c : cases) {
        SM::_countdownLoopCount = c.stored;
        showCountdownCompleted(window.get());
        ASSERT_TRUE(content(window.get())->countLabel());
        EXPECT_EQ(content(window.get())->countLabel()->text(), QString::number(c.shown)) << c.stored;
        EXPECT_EQ(SM::_countdownLoopCount, c.shown);
        top()->finish();
        settle();
    }
}

TEST_F(CountdownCompletedTest, EveryWayOutRunsTheCloseStepsOnce)
{
    openWindow();
    SM::_countdownLoopInterval = 2;
    struct Case {
        const char *name;
        std::function<void(CountdownCompletedContent *)> leave;
        int count;  // stored afterwards
        int mode;
    } cases[] = {
        {"Cancel", [](CountdownCompletedContent *c) { QTest::mouseClick(c->button(), Qt::LeftButton); }, 0, 0},
        {"next time reached", [](CountdownCompletedContent *c) { for (int i = 0; i < 120; ++i) c->nextTime()->tick(); },
         1, 1},
        {"closed otherwise", [this](CountdownCompletedContent *) { top()->finish(); }, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::_countdownLoopCount = 0;
        SM::_flipClockMode = 0;
        countdownEnded();
        const int before = resumes();
        showCountdownCompleted(window.get());
        CountdownCompletedContent *content = this->content(window.get());
        QPointer<CountdownText> next = content->nextTime();
        OverlayLayer *layer = top();
        c.leave(content);
        EXPECT_TRUE(layer->isFinished());
        // A pop reported afterwards changes nothing.
        layer->finish();
        EXPECT_EQ(SM::_countdownLoopCount, c.count);
        EXPECT_EQ(SM::_flipClockMode, c.mode);
        EXPECT_EQ(resumes(), before + 1);
        EXPECT_FALSE(TickSilence::isHeld());
        if (next)
            EXPECT_FALSE(next->isCounting()) << "the next-time countdown stops";
        settle();
    }
}

TEST_F(CountdownCompletedTest, WithoutAStoredDurationTheNextTimeEndClosesLikeTheButton)
{
    openWindow();
    SM::_countdownDuration = std::nullopt;
    SM::_countdownLoopInterval = 0.01;
    SM::_countdownLoopCount = 3;
    countdownEnded();
    showCountdownCompleted(window.get());
    content(window.get())->nextTime()->tick();
    EXPECT_EQ(openLayers(), 0);
    EXPECT_EQ(SM::_countdownLoopCount, 0);
    EXPECT_EQ(SM::_flipClockMode, 0) << "no zero-length countdown starts";
    EXPECT_FALSE(TickSilence::isHeld());
}

// The whole loop over the real main window in custom time: the countdown
// ends, the dialog opens and the page is replaced under it; 90 s later the
// next-time countdown starts the countdown again on a new page.
TEST_F(CountdownCompletedTest, ALoopRunsOverTheReplacedPageInCustomTime)
{
    const QDateTime custom(QDate(2031, 3, 4), QTime(18, 0, 0));
    SM::setCustomTimeMode(true);
    SM::setCustomStartTime(custom);
    SM::_whiteNoiseType = 2;
    SM::_firstRun = false;  // no greeting over the picture
    SM::_countdownLoopInterval = 1.5;
    SM::_countdownLoopCount = 0;
    SM::_flipClockMode = 1;
    SM::_countdownTargetTime = custom.addSecs(2);
    AppWindow *w = AppWindow::instance();
    w->resize(1080, 760);
    w->setPage(RoleServices::instance().makeSettingsApp());
    w->show();
    run(0);
    settle();
    FlipClockPage *first = mainPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->state()->_mode, FlipClockMode::countdown);
    run(500);  // white noise starts 500 ms after the first frame
    ASSERT_FALSE(backend->matching("whiteNoise.play").isEmpty()) << "white noise plays on the countdown";

    run(3000);  // the target
    ASSERT_TRUE(content(w)) << "the dialog opened";
    // The page is replaced once time mode has been written (the store's own thread).
    ASSERT_TRUE(TestSupport::waitFor([&] {
        run(0);
        settle();
        return mainPage() != first;
    }));
    run(1000);  // the new page's first frames
    FlipClockPage *second = mainPage();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->state()->_mode, FlipClockMode::time);
    CountdownCompletedContent *c = content(w);
    ASSERT_TRUE(c) << "the dialog outlives the page that opened it";
    EXPECT_EQ(c->countLabel()->text(), "1");
    EXPECT_EQ(c->nextTime()->text(), "01:30");
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::countdownEnd));
    const int plays = int(backend->matching("whiteNoise.play").size());
    EXPECT_EQ(resumes(), 0) << "white noise stays paused under the dialog";
    grab(w, "countdown-loop-dialog.png");

    for (int i = 0; i < 89; ++i) {
        run(1000);
        c->nextTime()->tick();
    }
    EXPECT_EQ(c->nextTime()->text(), "00:01");
    EXPECT_TRUE(content(w));
    run(1000);
    const QDateTime display = SM::getCurrentDisplayTime();
    c->nextTime()->tick();
    EXPECT_FALSE(countdownCompletedDialogOpen());
    ASSERT_TRUE(SM::_countdownTargetTime);
    EXPECT_EQ(*SM::_countdownTargetTime, display.addSecs(300)) << "from the custom display time";
    EXPECT_EQ(SM::_countdownTargetTime->date(), QDate(2031, 3, 4));
    EXPECT_EQ(SM::_flipClockMode, 1);
    EXPECT_EQ(SM::_countdownLoopCount, 1);
    EXPECT_FALSE(TickSilence::isHeld());
    EXPECT_EQ(resumes(), 1);
    EXPECT_EQ(int(backend->matching("whiteNoise.play").size()), plays);

    run(0);
    settle();
    FlipClockPage *third = mainPage();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->state()->_mode, FlipClockMode::countdown) << "the countdown runs again";
}

}  // namespace

// The focus session's control bar answers the user's own clicks and keys:
// Pause pauses, Mini widget moves the timer to the compact window, End ends
// the session; a click beside the bar hides it, Arrow Down brings it back,
// and its buttons take the keyboard focus.
#include "clock_window_fixture.h"

#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/focus_session_overlay.h"

#include <QApplication>

namespace {

class FocusBarTest : public ClockWindowTest {
protected:
    void SetUp() override
    {
        ClockWindowTest::SetUp();
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
        FlipClockPageServices::instance().replacePage = [this](FlipClockPage *) { ++replaced; };
    }
    // The main window with a timed session of 25 minutes just started.
    _FlipClockPageState *startSession()
    {
        if (!showMainWindow())
            return nullptr;
        _FlipClockPageState *state = windowPage()->state();
        SettingsManager::_focusDurationSeconds = 1500;
        SettingsManager::_countdownTargetTime = clock->now().addSecs(1500);
        SettingsManager::_countdownDuration = std::chrono::seconds(1500);
        SettingsManager::_flipClockMode = 1;
        state->_startFocusSession();
        state->build();
        settle();
        return state;
    }
    FocusControlBar *bar() const
    {
        FocusSessionOverlay *overlay = ClockPagePresenter::of(windowPage())->focusOverlay();
        return overlay ? overlay->bar() : nullptr;
    }
    void clickButton(const QString &id)
    {
        FocusControlBar *b = bar();
        ASSERT_TRUE(b);
        const QRect r = b->buttonRect(id);
        ASSERT_FALSE(r.isEmpty()) << id.toStdString();
        clickOn(b, r.center());
    }
    int replaced = 0;
};

TEST_F(FocusBarTest, ClicksOnTheBarPauseMoveAndEndTheSessionAndABesideClickHidesIt)
{
    _FlipClockPageState *state = startSession();
    ASSERT_TRUE(state);
    ASSERT_TRUE(bar());
    ASSERT_TRUE(bar()->isShown());

    clickButton(QStringLiteral("focus-pause"));
    EXPECT_TRUE(state->_countdownPaused) << "Pause pauses the session";
    EXPECT_TRUE(bar()->isShown()) << "and the bar stays";
    clickButton(QStringLiteral("focus-pause"));
    EXPECT_FALSE(state->_countdownPaused) << "Resume runs it on";
    EXPECT_TRUE(bar()->isShown());

    // A click on the clock, away from the bar, hides the bar; the next shows it.
    clickOn(windowPage(), QPoint(540, 300));
    EXPECT_FALSE(bar()->isShown());
    clickOn(windowPage(), QPoint(540, 300));
    EXPECT_TRUE(bar()->isShown());

    clickButton(QStringLiteral("focus-compact"));
    EXPECT_TRUE(TestSupport::waitFor([] { return SettingsManager::_desktopCompactActive; }))
        << "Mini widget moves the running timer to the compact window";
    runSettled(300);
    EXPECT_TRUE(SettingsManager::_focusActive);
}

TEST_F(FocusBarTest, EndEndsTheSession)
{
    _FlipClockPageState *state = startSession();
    ASSERT_TRUE(state);
    clickButton(QStringLiteral("focus-end"));
    EXPECT_TRUE(TestSupport::waitFor([this] { return !SettingsManager::_focusActive; })) << "End ends the session";
}

TEST_F(FocusBarTest, TheBarTakesTheKeyboardAndArrowDownShowsItAgain)
{
    _FlipClockPageState *state = startSession();
    ASSERT_TRUE(state);
    AppWindow *window = AppWindow::instance();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    windowPage()->setFocus(Qt::OtherFocusReason);
    pump();

    key(XK_Tab);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QStringLiteral("focus-pause")) << "Tab reaches the bar's first button";
    key(XK_space);
    EXPECT_TRUE(state->_countdownPaused) << "Space presses it";
    key(XK_Return);
    EXPECT_FALSE(state->_countdownPaused) << "and so does Enter";

    // Hidden by a click beside it, shown again by Arrow Down.
    clickOn(windowPage(), QPoint(540, 300));
    ASSERT_FALSE(bar()->isShown());
    windowPage()->setFocus(Qt::OtherFocusReason);
    key(XK_Down);
    EXPECT_TRUE(bar()->isShown()) << "Arrow Down shows the hidden bar";
}

}  // namespace

// The clock page in a real main window under X11: the first-run tour walked
// through its eight cards by their own buttons, key releases through the
// window system, the pointer on the mobile-app button (its QR panel) and
// the install prompt. TAVLEN_GRAB_DIR keeps pictures of a card at its
// button, of the QR panel and of the prompt.
#include "flip_clock/countdown_page_fixture.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/page_tooltip.h"
#include "flip_clock/screensaver_install_prompt.h"
#include "shell/app_window.h"
#include "settings/settings_manager.h"
#include "welcome_widget/welcome_cards.h"

#include <QAbstractButton>
#include <QCursor>
#include <QTest>

namespace {

class ClockTourWindowTest : public CountdownPageTest {
protected:
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        CountdownPageTest::TearDown();
    }
    void step()
    {
        settle();
        timers->runDue();
        settle();
    }
    static ClockControlsLayer *controls() { return ClockPagePresenter::of(windowPage())->controls(); }
};

TEST_F(ClockTourWindowTest, TheTourGoesThroughItsEightCardsByTheirButtons)
{
    ASSERT_TRUE(SettingsManager::_firstRun);
    AppWindow *window = showClockWindow();
    ASSERT_TRUE(window);
    _FlipClockPageState *state = windowPage()->state();
    // The greeting 100 ms after the first page; its Continue starts the tour.
    timers->advance(100);
    settle();
    auto *greetingContinue = window->findChild<QAbstractButton *>(QStringLiteral("welcomeContinue"));
    ASSERT_TRUE(greetingContinue);
    QTest::mouseClick(greetingContinue, Qt::LeftButton);
    step();
    ASSERT_TRUE(state->_welcomeTourActive);
    timers->advance(260);
    settle();
    EXPECT_FALSE(window->findChild<QAbstractButton *>(QStringLiteral("welcomeContinue")));
    for (int card = 1; card <= 8; ++card) {
        SCOPED_TRACE(card);
        PageTooltipController *tip = state->_tourTip(card);
        ASSERT_TRUE(tip->isOpen());
        auto *content = qobject_cast<WelcomeStepCard *>(tip->content());
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->isVisible());
        EXPECT_EQ(content->step(), card);
        // On the window, beside its button.
        const QRect onWindow(tip->tooltip()->mapTo(window, QPoint(0, 0)), tip->tooltip()->size());
        EXPECT_TRUE(window->rect().contains(onWindow));
        if (card == 1 || card == 6)
            grab(window, QStringLiteral("tour-card-%1-window.png").arg(card));
        QTest::mouseClick(content->bottom()->button(), Qt::LeftButton);
        step();
        EXPECT_FALSE(tip->isOpen());
    }
    EXPECT_FALSE(state->_welcomeTourActive);
    EXPECT_TRUE(state->_controlsVisible);
}

TEST_F(ClockTourWindowTest, KeyReleasesThroughTheWindowShowAndHideTheControls)
{
    AppWindow *window = showClockWindow();
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FlipClockPage *page = windowPage();
    page->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), page);
    QWindow *handle = window->windowHandle();

    QTest::keyClick(handle, Qt::Key_Back);
    step();
    EXPECT_FALSE(page->state()->_controlsVisible) << "Go Back hides them";
    EXPECT_EQ(QApplication::focusWidget(), page);
    QTest::keyPress(handle, Qt::Key_Down);
    step();
    EXPECT_FALSE(page->state()->_controlsVisible) << "not on the press";
    QTest::keyRelease(handle, Qt::Key_Down);
    step();
    EXPECT_TRUE(page->state()->_controlsVisible) << "on the release";
    QTest::keyClick(handle, Qt::Key_Escape);
    step();
    EXPECT_TRUE(page->state()->_controlsVisible) << "Escape does nothing";
}

TEST_F(ClockTourWindowTest, ThePointerOnTheMobileAppButtonOpensTheQrPanel)
{
    AppWindow *window = showClockWindow();
    ASSERT_TRUE(window);
    QAbstractButton *phone = controls()->button(QStringLiteral("action-mobile-app"));
    ASSERT_TRUE(phone);
    PageTooltipController *qr = controls()->qrTip();
    // The real pointer, moved by the X server.
    QCursor::setPos(window->screen(), window->mapToGlobal(QPoint(640, 420)));
    settle();
    QCursor::setPos(window->screen(), phone->mapToGlobal(phone->rect().center()));
    ASSERT_TRUE(TestSupport::waitFor([&] { return qr->isOpen(); }));
    settle();
    EXPECT_TRUE(qr->tooltip()->isVisible());
    grab(window, QStringLiteral("qr-panel-window.png"));
    QCursor::setPos(window->screen(), window->mapToGlobal(QPoint(640, 420)));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !qr->isOpen(); }));

    // The install prompt, beside the system-screensaver button.
    QTest::mouseClick(controls()->button(QStringLiteral("system-screensaver")), Qt::LeftButton);
    step();
    ASSERT_TRUE(qobject_cast<ScreensaverInstallPrompt *>(windowPage()->state()->_screensaverTip->content()));
    grab(window, QStringLiteral("install-prompt-window.png"));
}

}  // namespace

// The whole countdown in the main window under X11: the countdown button
// opens the timer-type picker, OK on a 5-second countdown brings a page in
// countdown mode, and at the target the chime plays and a page in time mode
// follows. Time moves only by hand. TAVLEN_GRAB_DIR keeps pictures of the
// picker on each type.
#include "design/app_segmented_control.h"
#include "flip_clock/countdown_page_fixture.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "shell/app_window.h"
#include "utils/countdown_picker/countdown_desktop_dialog.h"
#include "utils/countdown_picker/countdown_picker_view.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>

namespace {

class CountdownWindowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        CountdownPageTest::TearDown();
    }
    FlipClockPage *page() const { return windowPage(); }
    void runSettled(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 50) {
            timers->advanceWithClock(*clock, std::min<qint64>(50, ms - done));
            settle();
        }
    }
};

TEST_F(CountdownWindowTest, TheCountdownButtonStartsAFiveSecondCountdownThatEndsInTimeMode)
{
    AppWindow *window = showClockWindow();
    ASSERT_TRUE(window);

    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("action-countdown"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    auto *dialog = window->findChild<CountdownDesktopDialog *>();
    ASSERT_TRUE(dialog) << "the button opens the picker";
    grab(window, QStringLiteral("picker-focus.png"));

    auto *types = dialog->picker()->typeControl();
    const QStringList names = {"focus", "countdown", "countup", "target"};
    for (int i : {2, 3, 1}) {
        QTest::mouseClick(types->segment(i), Qt::LeftButton);
        settle();
        grab(window, QStringLiteral("picker-%1.png").arg(names[i]));
    }
    ASSERT_EQ(dialog->selectedType(), CountdownType::countdown);
    dialog->pickerState()->setLoopEnabled(true);
    settle();
    grab(dialog->picker(), QStringLiteral("picker-countdown-whole.png"));  // below the scrolled part too
    dialog->pickerState()->_onTimePickerChanged(dialog->pickerState()->_timePickerGeneration, 0, 0, 5);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !window->findChild<CountdownDesktopDialog *>(); }));
    EXPECT_EQ(*SettingsManager::_countdownTargetTime, SettingsManager::getCurrentDisplayTime().addSecs(5));

    FlipClockPage *before = page();
    runSettled(150);
    ASSERT_NE(page(), before) << "a new page 100 ms later";
    EXPECT_EQ(page()->state()->_mode, FlipClockMode::countdown);
    grab(window, QStringLiteral("countdown-running.png"));

    runSettled(5000);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        runSettled(50);  // the store's write ends on its own thread, the replacement on the timers
        return page()->state()->_mode == FlipClockMode::time;
    }));
    EXPECT_EQ(chimes(), 1) << "one chime at the end";
    runSettled(3000);
    EXPECT_EQ(chimes(), 1);
}

}  // namespace

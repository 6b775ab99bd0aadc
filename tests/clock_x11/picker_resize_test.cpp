// The timer-type picker on the clock page as the display shows it: after the
// dialog shrinks to a shorter type, what is on the screen is what the widgets
// draw afresh (nothing of the taller dialog, its shadow included, is left on
// the dimmed page), with the change's easing and without it.
#include "clock_window_fixture.h"

#include "design/app_segmented_control.h"
#include "fakes/manual_animation_driver.h"
#include "utils/countdown_picker/countdown_desktop_dialog.h"
#include "utils/countdown_picker/countdown_picker_view.h"

#include <QAbstractButton>

namespace {

class PickerResizeTest : public ClockWindowTest {
protected:
    void SetUp() override
    {
        ClockWindowTest::SetUp();
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
        SettingsManager::_backgroundColor = 0xFFF0F0F0;  // a light page under the barrier
    }
    // Lets real time pass for the window system (painting, flushing).
    void waitOnScreen(int ms)
    {
        for (int done = 0; done < ms; done += 50) {
            QTest::qWait(50);
            settle();
        }
    }
    // Opaque pixels of the window's own fresh picture that the display shows
    // otherwise (by more than a little); they are marked red in `marked`.
    static int differing(const QImage &display, const QImage &fresh, QImage *marked)
    {
        const QImage widgets = fresh.convertToFormat(QImage::Format_ARGB32);
        if (display.size() != widgets.size())
            return display.width() * display.height();
        *marked = display.convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < display.height(); ++y)
            for (int x = 0; x < display.width(); ++x) {
                const QRgb p = display.pixel(x, y), q = widgets.pixel(x, y);
                if (qAlpha(q) < 255)
                    continue;  // the window's rounded corners: the display drops alpha
                if (std::abs(qRed(p) - qRed(q)) > 4 || std::abs(qGreen(p) - qGreen(q)) > 4 ||
                    std::abs(qBlue(p) - qBlue(q)) > 4) {
                    ++n;
                    marked->setPixel(x, y, qRgb(255, 0, 0));
                }
            }
        return n;
    }
};

TEST_F(PickerResizeTest, AShrinkingPickerLeavesNothingOfItsTallerSelfOnThePage)
{
    AppWindow *window = showMainWindow();
    ASSERT_TRUE(window);
    waitOnScreen(300);
    for (const bool eased : {false, true}) {
        SCOPED_TRACE(eased ? "eased" : "at once");
        OverlayLayer::setReducedMotion(!eased);
        std::unique_ptr<ManualAnimationDriver> animations;
        if (eased)
            animations = std::make_unique<ManualAnimationDriver>();
        auto *button = window->findChild<QAbstractButton *>(QStringLiteral("action-countdown"));
        ASSERT_TRUE(button);
        clickOn(button, button->rect().center());
        auto *dialog = window->findChild<CountdownDesktopDialog *>();
        ASSERT_TRUE(dialog);
        if (eased)
            animations->advanceMs(400);
        waitOnScreen(300);
        const int tall = dialog->height();
        QImage marked;
        const QImage open = onScreen(window);
        keep(open, QStringLiteral("picker-tall-%1.png").arg(eased));
        ASSERT_EQ(differing(open, window->grab().toImage(), &marked), 0) << "the open picker shows as drawn";

        QAbstractButton *countup = dialog->picker()->typeControl()->segment(2);
        clickOn(countup, countup->rect().center());
        if (eased)
            for (int i = 0; i < 12; ++i) {  // frames a user sees while it eases
                animations->advanceMs(20);
                waitOnScreen(50);
            }
        waitOnScreen(300);
        ASSERT_LT(dialog->height(), tall - 100) << "the picker shrank";
        const QImage shown = onScreen(window);
        const QImage fresh = window->grab().toImage();
        const int stale = differing(shown, fresh, &marked);
        keep(shown, QStringLiteral("picker-shrunk-%1.png").arg(eased));
        keep(marked, QStringLiteral("picker-shrunk-stale-%1.png").arg(eased));
        EXPECT_EQ(stale, 0) << "pixels left over from the taller picker";

        dialog->cancelButton()->click();
        if (eased)
            animations->advanceMs(400);
        animations.reset();
        waitOnScreen(300);
    }
}

}  // namespace

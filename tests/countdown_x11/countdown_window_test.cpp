// The whole countdown in the main window under X11: the countdown button
// opens the timer-type picker, OK on a 5-second countdown brings a page in
// countdown mode, and at the target the chime plays and a page in time mode
// follows. Time moves only by hand. TAVLEN_GRAB_DIR keeps pictures of the
// picker on each type.
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "design/app_segmented_control.h"
#include "design/overlay_host.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "generated/intl/s.h"
#include "main/app_window.h"
#include "settings/settings_manager.h"
#include "utils/countdown_picker/countdown_desktop_dialog.h"
#include "utils/countdown_picker/countdown_picker_view.h"
#include "utils/player_manager.h"

#include <QAbstractButton>
#include <QDir>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CountdownWindowTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                TickSilence::reset();
                FlipClockPageServices::instance().reset();
                ClockPageHooks::instance().reset();
            });
            return true;
        }();
        (void)registered;
        IsolatedTest::SetUp();
        FakeRegistry::install();
        FakeProcesses::install();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
        timers = FakeTimers::install();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        SettingsManager::init(RunMode::settings);
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
        clock.reset();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    FlipClockPage *page() const { return qobject_cast<FlipClockPage *>(AppWindow::instance()->page()); }
    void run(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 50) {
            timers->advanceWithClock(*clock, std::min<qint64>(50, ms - done));
            settle();
        }
    }
    static void grab(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + name);
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeAudioBackend> backend;
};

TEST_F(CountdownWindowTest, TheCountdownButtonStartsAFiveSecondCountdownThatEndsInTimeMode)
{
    AppWindow *window = AppWindow::instance();
    window->resize(1280, 800);
    window->setPage(new FlipClockPage);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    page()->state()->build();
    settle();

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
    dialog->pickerState()->_onTimePickerChanged(dialog->pickerState()->_timePickerGeneration, 0, 0, 5);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !window->findChild<CountdownDesktopDialog *>(); }));
    EXPECT_EQ(*SettingsManager::_countdownTargetTime, SettingsManager::getCurrentDisplayTime().addSecs(5));

    FlipClockPage *before = page();
    run(150);
    ASSERT_NE(page(), before) << "a new page 100 ms later";
    EXPECT_EQ(page()->state()->_mode, FlipClockMode::countdown);
    grab(window, QStringLiteral("countdown-running.png"));

    run(5000);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        run(50);  // the store's write ends on its own thread, the replacement on the timers
        return page()->state()->_mode == FlipClockMode::time;
    }));
    EXPECT_EQ(backend->matching("hourlyChime.play").size(), 1) << "one chime at the end";
    run(3000);
    EXPECT_EQ(backend->matching("hourlyChime.play").size(), 1);
}

}  // namespace

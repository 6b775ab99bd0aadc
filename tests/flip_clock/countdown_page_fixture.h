#pragma once
// A clock page over the real settings store in a temporary folder: a settable
// clock stepped together with the timers, the recording audio backend,
// English texts and overlays without fades. The countdown flow tests and the
// main-window tests under X11 build on it.
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/desktop_presentation_window.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/flip_clock_page_services.h"
#include "generated/intl/s.h"
#include "shell/app_window.h"
#include "settings/json_file_store.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class CountdownPageTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                TickSilence::reset();
                FlipClockPageServices::instance().reset();
                ClockPageHooks::instance().reset();
                DesktopPresentationWindow::install(nullptr);
                _FlipClockPageState::resetDesktopPresentation();
            });
            return true;
        }();
        (void)registered;
        IsolatedTest::SetUp();
        FakeRegistry::install();
        FakeProcesses::install();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0, 400)));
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
        JsonFileStore::setWriteFault({});
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
        clock.reset();
    }

    // Runs posted events and deferred deletions (never waits for time).
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The main window at 1280 x 800 with a fresh clock page, shown and
    // built; null when the window never showed.
    static AppWindow *showClockWindow()
    {
        AppWindow *window = AppWindow::instance();
        window->resize(1280, 800);
        window->setPage(new FlipClockPage);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        settle();
        windowPage()->state()->build();
        settle();
        return window;
    }
    static FlipClockPage *windowPage() { return qobject_cast<FlipClockPage *>(AppWindow::instance()->page()); }
    // Moves the clock and the timers on together.
    void run(qint64 ms) { timers->advanceWithClock(*clock, ms); }
    int chimes() const { return int(backend->matching("hourlyChime.play").size()); }
    // Saves a picture of w under name when TAVLEN_GRAB_DIR names a folder.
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

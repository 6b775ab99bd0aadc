#pragma once
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_battery.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "flip_clock/clock_page_hooks.h"
#include "generated/intl/s.h"
#include "process/process_exit.h"
#include "settings/background_carousel.h"
#include "settings/settings_manager.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QWidget>
#include <memory>

// Settings loaded from a fresh folder, fake platform and timers, English
// texts, empty page hooks, and an exit that is only recorded.
class PageLayoutTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] { TickSilence::reset(); });
            return true;
        }();
        (void)registered;
        IsolatedTest::SetUp();
        registry = FakeRegistry::install();
        processes = FakeProcesses::install();
        battery = FakeBattery::install();
        SettingsManager::init(RunMode::settings);
        timers = FakeTimers::install();
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        ClockPageHooks::instance().reset();
        ProcessExit::setExitFunction([this](int code) { exits.push_back(code); });
        BackgroundCarousel::RandomSource::seed(12345);
    }
    void TearDown() override
    {
        ClockPageHooks::instance().reset();
        settle();
        SettingsManager::flush(5000);
        OverlayLayer::setReducedMotion(false);
        BackgroundCarousel::RandomSource::reset();
        ProcessExit::reset();
        IsolatedTest::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Where grabs go when TAVLEN_GRAB_DIR names a folder; empty otherwise.
    static QString grabPath(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return {};
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }

    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeProcesses> processes;
    std::shared_ptr<FakeBattery> battery;
    std::shared_ptr<FakeTimers> timers;
    std::vector<int> exits;
};

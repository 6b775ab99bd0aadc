#pragma once
// The main window's dialogs over a real window: settings loaded from a fresh
// folder, fake platform, timers and sound, English texts, no fades. Screens
// that other areas own are small stand-in widgets set into PageContents.
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_battery.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/flip_clock_page_services.h"
#include "generated/intl/s.h"
#include "main/app_window.h"
#include "main/process_exit.h"
#include "main/role_services.h"
#include "settings/force_portrait_wrapper.h"
#include "settings/json_file_store.h"
#include "settings/page_contents.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/player_manager.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QWidget>
#include <memory>

// A screen of another area: a plain widget that asks for a size.
class StubScreen : public QWidget {
public:
    explicit StubScreen(QSize size = QSize(200, 150), QWidget *parent = nullptr) : QWidget(parent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

class DialogsTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                TickSilence::reset();
                PlayerManager::reset();
                PageContents::instance().reset();
                FlipClockPageServices::instance().reset();
                RoleServices::instance().reset();
                ClockPageHooks::instance().reset();
                ForcePortraitWrapper::reset();
                JsonFileStore::setWriteFault({});
            });
            return true;
        }();
        (void)registered;
        IsolatedTest::SetUp();
        registry = FakeRegistry::install();
        processes = FakeProcesses::install();
        battery = FakeBattery::install();
        SettingsManager::init(RunMode::settings);
        timers = FakeTimers::install();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        ProcessExit::setExitFunction([this](int code) { exits.push_back(code); });
        RoleServices::instance().statAction = [this](const QString &action) { calls << "stat " + action; };
    }
    void TearDown() override
    {
        window.reset();
        AppWindow::destroyInstance();
        settle();
        SettingsManager::flush(5000);
        OverlayLayer::setReducedMotion(false);
        ProcessExit::reset();
        IsolatedTest::TearDown();
    }

    // A plain main-window-sized window, shown.
    QWidget *openWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
        return window.get();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    OverlayLayer *top(QWidget *context = nullptr) const
    {
        OverlayHost *host = OverlayHost::of(context ? context : window.get());
        return host ? host->top() : nullptr;
    }
    CommonDialog *dialog(QWidget *context = nullptr) const { return qobject_cast<CommonDialog *>(top(context)); }
    int openLayers(QWidget *context = nullptr) const
    {
        OverlayHost *host = OverlayHost::of(context ? context : window.get());
        return host ? int(host->layers().size()) : 0;
    }

    // Whether a restart of the main window was asked for (it waits 1 s).
    bool restartAsked() const
    {
        return std::find(timers->requestedDelays.begin(), timers->requestedDelays.end(), 1000) !=
               timers->requestedDelays.end();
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
    void grab(QWidget *w, const QString &name)
    {
        const QString path = grabPath(name);
        if (!path.isEmpty())
            w->grab().save(path);
    }

    std::unique_ptr<QWidget> window;
    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeProcesses> processes;
    std::shared_ptr<FakeBattery> battery;
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeAudioBackend> backend;
    std::vector<int> exits;
    QStringList calls;
};

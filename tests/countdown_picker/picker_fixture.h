#pragma once
// The timer-type picker over the real settings store in a temporary folder,
// a settable clock, timers that only the test moves, English texts and a
// shown window of 1080 x 760 without overlay fades.
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_timers.h"
#include "generated/intl/s.h"
#include "settings/json_file_store.h"
#include "settings/settings_manager.h"
#include "utils/countdown_picker/countdown_desktop_dialog.h"
#include "utils/countdown_picker/countdown_picker_view.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class PickerTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registry = FakeRegistry::install();
        processes = FakeProcesses::install();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 20, 250)));
        timers = FakeTimers::install();
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        SettingsManager::init(RunMode::settings);
        window = std::make_unique<QWidget>();
        window->resize(1080, 760);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        settle();
        JsonFileStore::setWriteFault({});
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

    // Spins the loop (never the fake timers) until the future has ended.
    template <typename F> static void finish(const F &future)
    {
        ASSERT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
    }

    // Fails the n-th settings write from now on (1-based), every other one passes.
    void failWrite(int n)
    {
        auto count = std::make_shared<int>(0);
        JsonFileStore::setWriteFault([count, n](const QString &) {
            return ++*count == n ? QStringLiteral("disk full") : QString();
        });
    }

    OrderedJson readMain() const
    {
        EXPECT_TRUE(SettingsManager::flush(5000));
        QFile file(appSupport() + QStringLiteral("/tavlen_main.json"));
        if (!file.open(QIODevice::ReadOnly))
            return OrderedJson::object();
        return OrderedJson::parse(file.readAll().toStdString());
    }

    template <typename T = QWidget> T *find(const QString &name) const { return window->findChild<T *>(name); }

    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeProcesses> processes;
    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    std::unique_ptr<QWidget> window;
};

// What onSubmit received.
struct Handover {
    CountdownType type = CountdownType::focus;
    int hours = -1, minutes = -1, seconds = -1;
    std::optional<QDateTime> countupStart;
    double loopInterval = -1;
    bool fullscreen = false, compact = false;
};

#pragma once
#include "common/test_support.h"
#include "design/overlay_host.h"
#include "fakes/fake_timers.h"
#include "generated/intl/s.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <memory>

// A shown top-level window of 1080 x 760, English texts, timers that only
// the test moves, and overlays without their fades.
class ControlsTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        timers = FakeTimers::install();
        S::load(QLocale(QLocale::English));
        OverlayLayer::setReducedMotion(true);
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("testWindow"));
        window->resize(1080, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        settle();
        OverlayLayer::setReducedMotion(false);
        IsolatedTest::TearDown();
    }

    // Runs posted events and deferred deletions (never waits for time).
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    OverlayHost *host() const { return OverlayHost::of(window.get()); }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }

    // Where grabs go when TAVLEN_GRAB_DIR names a folder; empty otherwise.
    static QString grabPath(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (dir.isEmpty())
            return {};
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    }

    std::shared_ptr<FakeTimers> timers;
    std::unique_ptr<QWidget> window;
};

// Ten celebrations of the program's New Year video in a row on one clock page
// (1920 x 1080, the real Qt Multimedia player; run it with QT_QPA_PLATFORM=xcb
// under Xvfb to take the program's own path). Each moment plays once to its end,
// then the page waits a little over a second for the player to go.
//
// Counters:
//   rss_mb_1, threads_1     after the first celebration
//   rss_mb_10, threads_10   after the tenth
//   rss_growth_mb           rss_mb_10 - rss_mb_1 (a few MB; over 20 is an error)
//   extra_threads           threads_10 - threads_1 (0 or less, else an error)
// Qt's global thread pool (image conversions of the frames) keeps idle threads
// for 30 s, up to one per core; the benchmark lets them go at once, so the
// thread count shows what the players keep. Each celebration's figures also
// go to stderr. The argument is the number of
// seconds a celebration plays before the next moment is reached (0: to the end).
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "moment/moment_video.h"
#include "settings/settings_manager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

long statusField(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // No event loop runs here: deleteLater() waits for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

void BM_MomentVideosInARow(benchmark::State &state)
{
    const int playSeconds = int(state.range(0));
    SettingsManager::_runMode = RunMode::settings;
    SettingsManager::_firstRun = false;
    FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    MomentVideo::setFactory({});
    struct PoolExpiry {
        QThreadPool *pool = QThreadPool::globalInstance();
        int kept = pool->expiryTimeout();
        PoolExpiry() { pool->setExpiryTimeout(0); }
        ~PoolExpiry() { pool->setExpiryTimeout(kept); }
    } poolExpiry;
    for (auto _ : state) {
        auto page = std::make_unique<FlipClockPage>();
        page->resize(1920, 1080);
        page->show();
        page->state()->build();
        long rss1 = 0, threads1 = 0, rss = 0, threads = 0;
        for (int i = 1; i <= 10; ++i) {
            CountdownMoment m;
            m.id = QStringLiteral("newyear%1").arg(i);
            m.title = m.id;
            m.videoPath = QStringLiteral("assets/videos/newyear.mp4");
            m.loopCount = 1;
            const qint64 trigger = QDateTime::currentMSecsSinceEpoch();
            page->state()->_onMomentReached(std::make_shared<const CountdownMoment>(m), trigger);
            _FlipClockPageState *s = page->state();
            if (!spinUntil([s] { return s->_isMomentVideoPlaying; }, 15000)) {
                state.SkipWithError("the video did not start");
                return;
            }
            if (playSeconds > 0) {
                spinFor(playSeconds * 1000);
                s->_stopMomentVideo();
            } else if (!spinUntil([s] { return !s->_isMomentVideoPlaying; }, 60000)) {
                state.SkipWithError("the celebration did not end");
                return;
            }
            spinFor(1500);
            rss = statusField("VmRSS:") / 1024;
            threads = statusField("Threads:");
            if (i == 1) {
                rss1 = rss;
                threads1 = threads;
            }
            std::fprintf(stderr, "after celebration %d: VmRSS %ld MB, threads %ld\n", i, rss, threads);
        }
        page.reset();
        state.counters["rss_mb_1"] = double(rss1);
        state.counters["threads_1"] = double(threads1);
        state.counters["rss_mb_10"] = double(rss);
        state.counters["threads_10"] = double(threads);
        state.counters["rss_growth_mb"] = double(rss - rss1);
        state.counters["extra_threads"] = double(threads - threads1);
        if (rss - rss1 > 20)
            state.SkipWithError("celebrations keep their memory");
        else if (threads > threads1)
            state.SkipWithError("celebrations keep their threads");
    }
    FlipClockPageServices::instance().reset();
}
BENCHMARK(BM_MomentVideosInARow)->Arg(0)->Arg(2)->ArgName("play_s")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

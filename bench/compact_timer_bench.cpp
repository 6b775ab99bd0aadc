// The compact timer ("Mini widget") over a driven minute of a countdown: the
// page hands the view one new value a second, the cards whose pair changed
// turn (500 ms, drawn here every 16 ms), and only their rectangles are
// repainted. The one-shot timers are captured, so the figure also says how
// many the view asked for in the minute.
//
// Counters:
//   cards_flipped_per_min  card turns in the minute (60 seconds, 1 minute pair)
//   frame_ms               software paint of one frame's dirty rectangles
//   dirty_bbox_px          pixels repainted per frame
//   timers_per_min         one-shot timers the view asked for (one per new second)
#include "desktop/plugin_flip_clock_display.h"
#include "flip_clock/desktop_compact_timer.h"
#include "flip_clock/flip_widget.h"
#include "platform/timers.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

void BM_CompactTimerCountdownMinute(benchmark::State &state)
{
    std::vector<Timers::Task> pending;
    double timersAsked = 0;
    Timers::setScheduler([&](int, QObject *, Timers::Task task) {
        pending.push_back(std::move(task));
        ++timersAsked;
    });
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(400, 160);
    DesktopCompactTimerValues v;
    v.duration = std::chrono::minutes(25);
    v.showProgress = true;
    v.backgroundColor = 0xE6222222u;  // see-through cards: the dearer case
    auto *view = new DesktopCompactTimer(v, {}, &window);
    view->resize(400, 160);
    window.show();
    QImage frame(400, 160, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    window.render(&frame);  // warm the face caches

    double flips = 0, pixels = 0, frames = 0, paintSeconds = 0;
    int minutes = 0;
    for (auto _ : state) {
        for (int second = 0; second < 60; ++second) {
            v.duration -= std::chrono::seconds(1);
            v.progress += 1.0 / 1500;
            view->setValues(v);
            std::vector<Timers::Task> due;
            due.swap(pending);
            for (auto &task : due)
                task();
            PluginFlipClockDisplay *display = view->flipClock()->display();
            std::vector<FlipWidget *> flipping;
            for (const PartDisplay *d : {&display->hours(), &display->minutes(), &display->seconds()})
                if (d->flipWidget && d->flipWidget->isFlipping())
                    flipping.push_back(d->flipWidget);
            flips += double(flipping.size());
            for (int t = 0; t <= 512; t += 16) {
                QRegion dirty;
                for (FlipWidget *w : flipping) {
                    w->setFlipTime(std::min(t, 500));
                    dirty += w->lastDirtyRect().translated(w->mapTo(&window, QPoint()));
                }
                if (dirty.isEmpty())
                    continue;
                const auto start = std::chrono::steady_clock::now();
                window.render(&frame, dirty.boundingRect().topLeft(), dirty, QWidget::DrawChildren);
                paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                benchmark::DoNotOptimize(frame.constBits());
                pixels += double(dirty.boundingRect().width()) * dirty.boundingRect().height();
                ++frames;
            }
            for (FlipWidget *w : flipping)
                if (w->isFlipping())
                    state.SkipWithError("a card still turns after its 500 ms");
        }
        ++minutes;
    }
    Timers::reset();
    state.counters["cards_flipped_per_min"] = minutes ? flips / minutes : 0;
    state.counters["frame_ms"] = frames ? paintSeconds * 1000 / frames : 0;
    state.counters["dirty_bbox_px"] = frames ? pixels / frames : 0;
    state.counters["timers_per_min"] = minutes ? timersAsked / minutes : 0;
}
BENCHMARK(BM_CompactTimerCountdownMinute)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The desktop widget's clock: one frame of a 400 x 160 widget while every
// card flips (software painting of what the cards ask to repaint), and the
// view's timer wake-ups over a minute with and without seconds (the clock and
// the one-shot timers moved by hand).
//
// Counters:
//   dirty_bbox_px    pixels repainted per frame
//   wakeups_per_min  one-shot timers that fired in a minute of real time
#include "desktop/plugin_flip_clock_display.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "plugin/plugin_flip_clock_view.h"
#include "plugin/plugin_settings_manager.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

void BM_PluginClockFrame_AllCardsFlip(benchmark::State &state)
{
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(400, 160);
    const QDate day(2026, 12, 17);
    PluginFlipClockDisplayConfig c;
    c.initialTime = PluginFlipClockDisplay::displayTime(QDateTime(day, QTime(23, 59, 59)), 11);
    c.panelColor = 0x80222222u;  // see-through cards: the dearer case
    c.hingeColor = PluginFlipClockDisplay::hingeColorFor(c.panelColor);
    c.scale = PluginFlipClockView::_clockScale(400, true);
    auto *display = new PluginFlipClockDisplay(c, &window);
    display->move((400 - display->width()) / 2, (160 - display->height()) / 2);
    window.show();
    QImage frame(400, 160, QImage::Format_ARGB32_Premultiplied);
    display->showTime(c.initialTime);
    for (const PartDisplay *d : {&display->hours(), &display->minutes(), &display->seconds()})
        d->flipWidget->setFlipTime(500);
    window.render(&frame);  // warm the face caches
    display->showTime(PluginFlipClockDisplay::displayTime(QDateTime(day.addDays(1), QTime(0, 0, 0)), 0));
    std::vector<FlipWidget *> flipping;
    for (const PartDisplay *d : {&display->hours(), &display->minutes(), &display->seconds()})
        if (d->flipWidget->isFlipping())
            flipping.push_back(d->flipWidget);
    int t = 0;
    double pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        t = (t + 16) % 500;
        QRegion dirty;
        for (FlipWidget *w : flipping) {
            w->setFlipTime(t);
            dirty += w->lastDirtyRect().translated(w->mapTo(&window, QPoint()));
        }
        frame.fill(Qt::transparent);
        window.render(&frame, dirty.boundingRect().topLeft(), dirty, QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.constBits());
        pixels += double(dirty.boundingRect().width()) * dirty.boundingRect().height();
        ++frames;
    }
    state.counters["cards_flipping"] = double(flipping.size());
    state.counters["dirty_bbox_px"] = frames ? pixels / frames : 0;
}
BENCHMARK(BM_PluginClockFrame_AllCardsFlip)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A minute of the widget's clock: the clock and the timers move only here.
void BM_PluginClockIdleWakeups(benchmark::State &state)
{
    const bool seconds = state.range(0) != 0;
    struct Pending {
        qint64 due;
        Timers::Task task;
    };
    std::vector<Pending> pending;
    qint64 nowMs = QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0, 300)).toMSecsSinceEpoch();
    Clock::setSource([&nowMs] { return nowMs * 1000; });
    Timers::setScheduler([&](int ms, QObject *, Timers::Task task) { pending.push_back({nowMs + ms, std::move(task)}); });
    PluginSettingsManager::showSeconds = seconds;
    double wakeups = 0;
    int minutes = 0;
    {
        QWidget window;
        window.resize(400, 160);
        auto *view = new PluginFlipClockView(&window);
        view->resize(400, 160);
        window.show();
        for (auto _ : state) {
            const qint64 end = nowMs + 60000;
            while (!pending.empty()) {
                auto next = std::min_element(pending.begin(), pending.end(),
                                             [](const Pending &a, const Pending &b) { return a.due < b.due; });
                if (next->due > end)
                    break;
                Pending p = std::move(*next);
                pending.erase(next);
                nowMs = p.due;
                p.task();
                ++wakeups;
            }
            nowMs = end;
            ++minutes;
        }
    }
    Timers::reset();
    Clock::reset();
    PluginSettingsManager::showSeconds = true;
    state.counters["wakeups_per_min"] = minutes ? wakeups / minutes : 0;
}
BENCHMARK(BM_PluginClockIdleWakeups)->Arg(1)->Arg(0)->ArgName("seconds")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

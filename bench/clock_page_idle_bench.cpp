// The idle cost of the clock page: one page in time mode at 1920 x 1080,
// driven through a minute of ticks by hand (the clock, the one-shot timers and
// the animation clock all move only when the benchmark moves them). Each
// iteration is one minute: 60 ticks, each flip animated at 60 frames a second
// and the events of every frame delivered, then the quiet rest of the second.
//
// Counters (per minute unless named otherwise):
//   ticks                   values of the time stream (60)
//   timer_wakeups           one-shot timers that fired (one a second: 60)
//   painted_outside_cards   pixels repainted outside the flipping cards (0)
//   paints_between_flips    paint events once the cards stood still (0)
//   animation_between_flips animation clock running once the cards stood still (0)
//   painted_px_all_layers   pixels repainted, summed over every layer a region passes through
#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/flip_clock.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

namespace {

// The animation clock, moved by hand. It runs while any animation runs.
class ManualAnimationDriver : public QAnimationDriver {
public:
    qint64 now = 0;
    void step(qint64 ms)
    {
        now += ms;
        advance();
    }
    qint64 elapsed() const override { return now; }
};

// One-shot timers that fire when the benchmark moves time on.
struct ManualTimers {
    struct Entry {
        qint64 due;
        quint64 seq;
        bool hasContext;
        QPointer<QObject> context;
        Timers::Task task;
    };
    std::vector<Entry> tasks;
    qint64 now = 0;
    quint64 seq = 0;
    int fired = 0;

    void install()
    {
        Timers::setScheduler([this](int ms, QObject *context, Timers::Task task) {
            tasks.push_back({now + std::max(ms, 0), seq++, context != nullptr, context, std::move(task)});
        });
    }
    void advanceTo(qint64 t)
    {
        for (;;) {
            auto next = std::min_element(tasks.begin(), tasks.end(), [](const Entry &a, const Entry &b) {
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            if (next == tasks.end() || next->due > t)
                break;
            Entry e = std::move(*next);
            tasks.erase(next);
            now = std::max(now, e.due);
            if (e.hasContext && !e.context)
                continue;
            ++fired;
            e.task();
        }
        now = t;
    }
};

// Counts paint events and where they paint, in page coordinates.
class PaintMeter : public QObject {
public:
    QWidget *page = nullptr;
    QRegion allowed;     // the flipping cards of this second
    bool quiet = false;  // the cards stand still
    double paintedPx = 0, outsidePx = 0;
    int paintsWhileQuiet = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || (w != page && !page->isAncestorOf(w)))
            return false;
        const QRegion r = static_cast<QPaintEvent *>(event)->region().translated(w->mapTo(page, QPoint()));
        for (const QRect &rect : r)
            paintedPx += double(rect.width()) * rect.height();
        for (const QRect &rect : r.subtracted(allowed))
            outsidePx += double(rect.width()) * rect.height();
        if (quiet)
            ++paintsWhileQuiet;
        return false;
    }
};

QRegion flippingCards(const FlipClock *clock, const QWidget *page)
{
    QRegion out;
    for (const PartDisplay *d : {&clock->hours(), &clock->minutes(), &clock->seconds()}) {
        if (!d->widget)
            continue;
        bool flipping = d->flipWidget && d->flipWidget->isFlipping();
        for (const DigitFlipWidget *w : {d->tens, d->units})
            flipping = flipping || (w && w->isFlipping());
        if (flipping)
            out += QRect(d->widget->mapTo(page, QPoint()), d->widget->size());
    }
    return out;
}

bool anyAnimationRuns(const QWidget *page)
{
    const auto animations = page->findChildren<QAbstractAnimation *>();
    return std::any_of(animations.begin(), animations.end(),
                       [](const QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

void BM_ClockPageIdleMinute(benchmark::State &state)
{
    static qint64 micros = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)).toMSecsSinceEpoch() * 1000;
    Clock::setSource([] { return micros; });
    ManualTimers timers;
    timers.install();
    auto *driver = new ManualAnimationDriver;
    driver->install();
    SettingsManager::_runMode = RunMode::settings;
    SettingsManager::_bimSound = false;
    FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};

    auto page = std::make_unique<FlipClockPage>();
    page->resize(1920, 1080);
    page->show();
    QApplication::processEvents();
    timers.advanceTo(0);  // the first frame's callbacks
    QApplication::processEvents();

    PaintMeter meter;
    meter.page = page.get();
    qApp->installEventFilter(&meter);
    quint64 valuesBefore = 0;
    int firedBefore = 0, animationBetweenFlips = 0;

    for (auto _ : state) {
        valuesBefore = page->state()->_timeStream->valueCount();
        firedBefore = timers.fired;
        meter.paintedPx = meter.outsidePx = 0;
        meter.paintsWhileQuiet = 0;
        animationBetweenFlips = 0;
        for (int second = 0; second < 60; ++second) {
            // Up to the next whole second: the tick, and the flips it starts.
            const qint64 step = 1000 - (micros / 1000) % 1000;
            micros += step * 1000;
            timers.advanceTo(timers.now + step);
            meter.allowed = flippingCards(page->state()->flipClock(), page.get());
            meter.quiet = false;
            QApplication::processEvents();  // the animation clock starts on the next turn of the loop
            qint64 spent = 0;
            while ((driver->isRunning() || anyAnimationRuns(page.get())) && spent < 990) {
                driver->step(16);
                spent += 16;
                QApplication::processEvents();
            }
            QApplication::processEvents();
            // The rest of the second: nothing may move or paint.
            meter.quiet = true;
            if (driver->isRunning() || anyAnimationRuns(page.get()))
                ++animationBetweenFlips;
            QApplication::processEvents();
        }
    }
    qApp->removeEventFilter(&meter);
    state.counters["ticks"] = double(page->state()->_timeStream->valueCount() - valuesBefore);
    state.counters["timer_wakeups"] = double(timers.fired - firedBefore);
    state.counters["painted_px_all_layers"] = meter.paintedPx;
    state.counters["painted_outside_cards"] = meter.outsidePx;
    state.counters["paints_between_flips"] = meter.paintsWhileQuiet;
    state.counters["animation_between_flips"] = animationBetweenFlips;

    page.reset();
    driver->uninstall();
    delete driver;
    Timers::reset();
    Clock::reset();
    FlipClockPageServices::instance().reset();
}
BENCHMARK(BM_ClockPageIdleMinute)->Iterations(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

// A driven minute of a timed focus session on the clock page at 1920 x 1080:
// what repaints while the cards flip and the status pill's progress moves on
// (over 950 ms after every tick). Only the flipping cards and the pill may
// repaint; nothing may paint or animate once both stand still.
//
// Counters (per minute):
//   ticks                   values of the time stream (60)
//   timer_wakeups           one-shot timers that fired
//   painted_outside         pixels repainted outside the flipping cards and the pill (0)
//   painted_in_cards_and_pill pixels repainted inside the flipping cards and the pill
//   paints_when_still       paint events once cards and pill stood still (0)
//   animation_when_still    seconds in which an animation still ran after its 990 ms (0)
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/flip_clock.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/focus_session_overlay.h"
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
class FocusBenchDriver : public QAnimationDriver {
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
struct FocusBenchTimers {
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
class FocusPaintMeter : public QObject {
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

QRegion focusFlippingCards(const FlipClock *clock, const QWidget *page)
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

bool focusAnimationRuns(const QWidget *page)
{
    const auto animations = page->findChildren<QAbstractAnimation *>();
    return std::any_of(animations.begin(), animations.end(),
                       [](const QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

void BM_FocusSessionMinute(benchmark::State &state)
{
    static qint64 micros = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)).toMSecsSinceEpoch() * 1000;
    Clock::setSource([] { return micros; });
    FocusBenchTimers timers;
    timers.install();
    auto *driver = new FocusBenchDriver;
    driver->install();
    SettingsManager::_runMode = RunMode::settings;
    SettingsManager::_bimSound = false;
    SettingsManager::_focusWhiteNoiseEnabled = false;
    SettingsManager::_focusDurationSeconds = 1500;
    SettingsManager::_countdownTargetTime = Clock::now().addSecs(1500);
    SettingsManager::_countdownDuration = std::chrono::seconds(1500);
    SettingsManager::_flipClockMode = 1;
    FlipClockPageServices &services = FlipClockPageServices::instance();
    services.delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    services.showWelcomeDialog = [](FlipClockPage *, std::function<void()>) {};

    auto page = std::make_unique<FlipClockPage>();
    page->resize(1920, 1080);
    page->show();
    QApplication::processEvents();
    timers.advanceTo(0);
    page->state()->_startFocusSession();
    page->state()->build();
    QApplication::processEvents();
    FocusSessionOverlay *overlay = ClockPagePresenter::of(page.get())->focusOverlay();
    if (!overlay) {
        state.SkipWithError("no focus overlay");
        return;
    }
    const QRect pill(overlay->pill()->mapTo(page.get(), QPoint()), overlay->pill()->size());

    FocusPaintMeter meter;
    meter.page = page.get();
    qApp->installEventFilter(&meter);
    quint64 valuesBefore = 0;
    int firedBefore = 0, animationWhenStill = 0;
    double pillPx = 0;

    for (auto _ : state) {
        valuesBefore = page->state()->_timeStream->valueCount();
        firedBefore = timers.fired;
        meter.paintedPx = meter.outsidePx = 0;
        meter.paintsWhileQuiet = 0;
        animationWhenStill = 0;
        pillPx = 0;
        for (int second = 0; second < 60; ++second) {
            const qint64 step = 1000 - (micros / 1000) % 1000;
            micros += step * 1000;
            timers.advanceTo(timers.now + step);
            meter.allowed = focusFlippingCards(page->state()->flipClock(), page.get()) + pill;
            meter.quiet = false;
            const double before = meter.paintedPx - meter.outsidePx;
            QApplication::processEvents();
            qint64 spent = 0;
            while ((driver->isRunning() || focusAnimationRuns(page.get())) && spent < 990) {
                driver->step(16);
                spent += 16;
                QApplication::processEvents();
            }
            QApplication::processEvents();
            pillPx += meter.paintedPx - meter.outsidePx - before;
            meter.quiet = true;
            if (driver->isRunning() || focusAnimationRuns(page.get()))
                ++animationWhenStill;
            QApplication::processEvents();
        }
    }
    qApp->removeEventFilter(&meter);
    state.counters["ticks"] = double(page->state()->_timeStream->valueCount() - valuesBefore);
    state.counters["timer_wakeups"] = double(timers.fired - firedBefore);
    state.counters["painted_in_cards_and_pill"] = pillPx;
    state.counters["painted_outside"] = meter.outsidePx;
    state.counters["paints_when_still"] = meter.paintsWhileQuiet;
    state.counters["animation_when_still"] = animationWhenStill;

    page.reset();
    SettingsManager::_focusActive = false;
    driver->uninstall();
    delete driver;
    Timers::reset();
    Clock::reset();
    FlipClockPageServices::instance().reset();
}
BENCHMARK(BM_FocusSessionMinute)->Iterations(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

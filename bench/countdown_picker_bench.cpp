// The timer-type picker's repaints and the countdown's day badge: a frame of
// the picker on the countdown type (what its size and fade animations paint
// for 220 ms after a type switch), the switch itself (sections are made anew),
// and the badge's paint (once a day at most, and on a page's build).
#include "flip_clock/countdown_day_badge.h"
#include "generated/intl/s.h"
#include "utils/countdown_picker/countdown_desktop_dialog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <benchmark/benchmark.h>

static void BM_CountdownPickerFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    CountdownDesktopDialog dialog({});
    dialog.pickerState()->_selectCountdownType(CountdownType::countdown);
    dialog.resize(440, 660);
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    QCoreApplication::processEvents();
    QImage frame(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        dialog.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CountdownPickerFrame)->Unit(benchmark::kMicrosecond);

static void BM_CountdownPickerTypeSwitch(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    CountdownDesktopDialog dialog({});
    dialog.resize(440, 660);
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    bool countdown = false;
    for (auto _ : state) {
        countdown = !countdown;
        dialog.pickerState()->_selectCountdownType(countdown ? CountdownType::countdown : CountdownType::countup);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_CountdownPickerTypeSwitch)->Unit(benchmark::kMicrosecond);

static void BM_CountdownDayBadgePaint(benchmark::State &state)
{
    CountdownDayBadge badge(0xE6222222, 0xFFCCCCCC);
    badge.place(QRect(100, 200, 1200, 360), 170, 306, 1.0, true);
    badge.setDays(123);
    QImage frame(badge.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        badge.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CountdownDayBadgePaint)->Unit(benchmark::kMicrosecond);

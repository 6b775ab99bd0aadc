// The pickers' repaints: one frame of the date-time picker while a wheel turns
// (what its animation paints 60 times a second), and the live date-time line
// that the clock page repaints once a second in the timer modes.
#include "utils/date_time_picker.h"
#include "utils/date_time_widget.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

// The custom time dialog's picker: six columns, rows 54 high, 3 shown; every
// frame the minute column has moved a little and all columns repaint.
static void BM_DateTimePickerFrame(benchmark::State &state)
{
    DateTimePickerOption option{{QStringLiteral("yMMMdHHmmss"), QStringLiteral("en_US")},
                                QDateTime(QDate(1980, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)),
                                QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9))};
    AdaptiveScrollDateTimePicker picker(54, 3, option, std::nullopt, {});
    picker.resize(360, 162);
    picker.setAttribute(Qt::WA_DontShowOnScreen);
    picker.show();
    QCoreApplication::processEvents();
    auto columns = picker.picker()->columns();
    QImage frame(picker.size(), QImage::Format_ARGB32_Premultiplied);
    double offset = 5 * 54;
    for (auto _ : state) {
        offset += 3;
        if (offset > 50 * 54)
            offset = 5 * 54;
        columns[4]->jumpTo(offset);
        frame.fill(Qt::white);
        picker.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_DateTimePickerFrame)->Unit(benchmark::kMicrosecond);

// One second of the live line: a new text and its paint at the page's size 20.
static void BM_LiveDateTimeLine(benchmark::State &state)
{
    DateTimeWidget line(20, 0xFFCCCCCC);
    line.resize(1080, line.sizeHint().height());
    QImage frame(line.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        line.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_LiveDateTimeLine)->Unit(benchmark::kMicrosecond);

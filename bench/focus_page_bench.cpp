// Frames of the focus statistics page and its share poster, software (QImage)
// painting: one frame of the trend chart while its bars move (the 150 ms
// change of range), the share poster at the dialog's full scale (what a
// scroll or a resize of the share dialog repaints) and the 1080 × 1920 export.
#include "focus/focus_bar_chart.h"
#include "focus/focus_share_card.h"
#include "generated/intl/s.h"
#include "platform/clock.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QList<FocusSessionRecord> monthOfRecords()
{
    QList<FocusSessionRecord> out;
    const qint64 now = Clock::nowMicros();
    for (int i = 0; i < 60; ++i) {
        const qint64 end = now - qint64(i) * 12 * 3600 * 1000000;
        out << FocusSessionRecord(QStringLiteral("r%1").arg(i), FocusTime{end - 1500000000LL, false},
                                  FocusTime{end, false}, 1500, 1500, 1500, 1, 1, false, FocusTimerMode::timed);
    }
    return out;
}

void BM_FocusChartMovingFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    _FocusBarChart chart;
    chart.resize(640, _FocusBarChart::height);
    const QList<FocusSessionRecord> records = monthOfRecords();
    chart.setData(_FocusStatsPanelState::_buildChartPoints(records, _FocusStatsRange::week), _FocusStatsRange::week,
                  Clock::nowMicros());
    QImage frame(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        chart.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FocusChartMovingFrame)->Unit(benchmark::kMicrosecond);

void BM_SharePosterFrame(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    const QList<FocusSessionRecord> records = monthOfRecords();
    QImage frame(360, 640, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&frame);
        FocusShareCard::paintPoster(p, records, FocusLeaderboardEntry{12}, Clock::nowMicros());
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_SharePosterFrame)->Unit(benchmark::kMicrosecond);

void BM_SharePosterExport(benchmark::State &state)
{
    S::load(QLocale(QLocale::English));
    const QList<FocusSessionRecord> records = monthOfRecords();
    for (auto _ : state) {
        const QImage image = FocusShareCard::render(records, FocusLeaderboardEntry{12}, 3.0, Clock::nowMicros());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SharePosterExport)->Unit(benchmark::kMillisecond);

}  // namespace

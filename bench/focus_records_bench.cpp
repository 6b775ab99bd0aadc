// The focus list on the UI loop: reading the stored text of 2000 records,
// sorting them and working out the summary and a chart (what the statistics
// page does at every build), and merging 2000 server records into 2000 local
// ones (a sync's reply), half of them sharing an id.
#include "focus/focus_stats_manager.h"
#include "focus/focus_stats_rules.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

namespace {

const qint64 kNow = QDateTime(QDate(2026, 12, 17), QTime(9, 30)).toMSecsSinceEpoch() * 1000;

QList<FocusSessionRecord> records(int count, int firstId, qint64 step)
{
    QList<FocusSessionRecord> out;
    for (int i = 0; i < count; ++i) {
        const qint64 end = kNow - qint64(i) * step;
        out.append(FocusSessionRecord(QStringLiteral("focus_%1_1").arg(firstId + i), FocusTime{end - 1500000000, false},
                                      FocusTime{end, false}, 1500, 1500, 1500, 1, i % 4 + 1, false,
                                      FocusTimerMode::timed));
    }
    return out;
}

void BM_FocusLoadSortSummarise(benchmark::State &state)
{
    const nlohmann::ordered_json item(FocusStatsManager::encodeList(records(int(state.range(0)), 0, 3600000000LL * 5)));
    for (auto _ : state) {
        QList<FocusSessionRecord> list = FocusStatsManager::decodeItem(item);
        FocusStatsManager::sortLatestFirst(list);
        const _FocusStatsSummary summary = _FocusStatsSummary::from(list, kNow);
        const auto points = _FocusStatsPanelState::_buildChartPoints(list, _FocusStatsRange::week, kNow);
        benchmark::DoNotOptimize(summary.totalSeconds);
        benchmark::DoNotOptimize(points.size());
    }
}
BENCHMARK(BM_FocusLoadSortSummarise)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_FocusMerge(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QList<FocusSessionRecord> local = records(n, 0, 3600000000LL * 5);
    const QList<FocusSessionRecord> incoming = records(n, n / 2, 3600000000LL * 3);
    for (auto _ : state) {
        QList<FocusSessionRecord> merged = FocusStatsManager::merged(local, incoming);
        benchmark::DoNotOptimize(FocusStatsManager::encodeList(merged).size());
    }
}
BENCHMARK(BM_FocusMerge)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

// The cost of one settings write when the main file carries a full focus
// record list (2000 records), as every setter's rewrite does.
#include "settings/json_file_store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

OrderedJson focusRecords(int count)
{
    OrderedJson list = OrderedJson::array();
    for (int i = 0; i < count; ++i)
        list.push_back(OrderedJson{{"id", "rec-" + std::to_string(i)},
                                   {"duration_seconds", 1500},
                                   {"started_at", "2026-12-16T19:05:00.000"},
                                   {"ended_at", "2026-12-16T19:30:00.000"},
                                   {"planned_seconds", 1500},
                                   {"round", i % 4 + 1},
                                   {"timer_mode", "timed"}});
    return list;
}

void BM_SettingsWriteWithFocusRecords(benchmark::State &state)
{
    QTemporaryDir dir;
    auto store = JsonFileStore::open(dir.path(), QStringLiteral("bench_main.json"));
    store->set("focus_stats_records_guest", focusRecords(int(state.range(0))).dump()).waitForFinished();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        store->set("showSeconds", on).waitForFinished();
    }
    JsonFileStore::resetAll();
}
BENCHMARK(BM_SettingsWriteWithFocusRecords)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

// Start-up: process start to the first painted frame of the main window under
// Xvfb (budget: 500 ms, release build). Each iteration is one start of the
// executable in a fresh private user; the counter median_ms is the median of
// the iterations, which also give the mean and the spread.
#include "startup_probe.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void BM_StartToFirstFrame(benchmark::State &state)
{
    StartupProbe::firstFrameMs({});  // warm-up: the file cache
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = StartupProbe::firstFrameMs({});
        if (ms < 0) {
            state.SkipWithError("no first frame (is Xvfb installed?)");
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = StartupProbe::median(times);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

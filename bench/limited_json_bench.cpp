// Parsing the widest JSON texts the program may meet: a settings file of
// many keys (the member limit, and a hostile file far past it) and a server
// reply of one object just under the 1 MiB reply cap.
#include "utils/limited_json.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// One object of n members "k0":0 .. with keys padded to at least keyWidth characters.
std::string wideObject(int n, int keyWidth)
{
    std::string text = "{";
    for (int i = 0; i < n; ++i) {
        std::string key = "k" + std::to_string(i);
        if (key.size() < size_t(keyWidth))
            key.resize(size_t(keyWidth), '_');
        text += (i ? ",\"" : "\"") + key + "\":" + std::to_string(i);
    }
    return text + "}";
}

void parse(benchmark::State &state, const std::string &text)
{
    for (auto _ : state) {
        JsonParseError error;
        benchmark::DoNotOptimize(parseLimitedJson(text, &error));
    }
    state.counters["bytes"] = double(text.size());
}

// A settings file at the member limit, and one of 100,000 keys (~1.5 MB).
void BM_ParseWideSettingsFile(benchmark::State &state) { parse(state, wideObject(int(state.range(0)), 6)); }
BENCHMARK(BM_ParseWideSettingsFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A reply of 65,000 keys, just under 1 MiB.
void BM_ParseWideReply(benchmark::State &state) { parse(state, wideObject(65000, 6)); }
BENCHMARK(BM_ParseWideReply)->Unit(benchmark::kMillisecond);

// Many objects at the member limit side by side, still under 1 MiB.
void BM_ParseManyWideObjects(benchmark::State &state)
{
    const std::string one = wideObject(10000, 3);
    std::string text = "[";
    while (text.size() + one.size() < 1024 * 1024 - 2)
        text += (text.size() > 1 ? "," : "") + one;
    parse(state, text + "]");
}
BENCHMARK(BM_ParseManyWideObjects)->Unit(benchmark::kMillisecond);

}  // namespace

// Text lookups in the active locale: what every label of every screen costs.
#include "generated/intl/message_lookup.h"
#include "generated/intl/s.h"

#include <benchmark/benchmark.h>

static void BM_PlainTextLookup(benchmark::State &state)
{
    const S s = S::load(intl::LocaleCode{QStringLiteral("zh"), QStringLiteral("CN")});
    for (auto _ : state)
        benchmark::DoNotOptimize(s.focusStatsTitle());
}
BENCHMARK(BM_PlainTextLookup);

static void BM_ParametrisedTextLookup(benchmark::State &state)
{
    const S s = S::load(intl::LocaleCode{QStringLiteral("zh"), QStringLiteral("TW")});
    for (auto _ : state)
        benchmark::DoNotOptimize(s.focusDurationHoursMinutes(1, 30));
}
BENCHMARK(BM_ParametrisedTextLookup);

static void BM_EnglishFallbackLookup(benchmark::State &state)
{
    // de_DE leaves the display-protection texts to English.
    const S s = S::load(intl::LocaleCode{QStringLiteral("de"), QStringLiteral("DE")});
    for (auto _ : state)
        benchmark::DoNotOptimize(s.displayProtectionIntro());
}
BENCHMARK(BM_EnglishFallbackLookup);

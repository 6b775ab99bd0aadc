#include "settings/date_line.h"

#include <benchmark/benchmark.h>

// The clock asks for the date line on every one-second tick.
static void BM_DateLine(benchmark::State &state)
{
    const int language = int(state.range(0));
    const QDate date(2026, 12, 17);
    for (auto _ : state)
        benchmark::DoNotOptimize(DateLine::format(date, language, 1, [](const QString &s) { return s; }));
}
BENCHMARK(BM_DateLine)->Arg(0)->Arg(1)->Arg(2);

static void BM_Slogan(benchmark::State &state)
{
    const QString slogan = QStringLiteral("Exam in DaysUntil(06-07) days, holiday in DaysUntil(2027-07-01)");
    const QDate today(2026, 12, 17);
    for (auto _ : state)
        benchmark::DoNotOptimize(DateLine::formatSlogan(slogan, today));
}
BENCHMARK(BM_Slogan);

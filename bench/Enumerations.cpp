/*
 * Times one lookup of the name "AmIris" as a TVantLinkAnimateType; DoNotOptimize keeps the
 * otherwise unused result alive.
 */
#include <benchmark/benchmark.h>

#include "foundation/core/VantTypes.h"

static void BM_EnumValueFromName(benchmark::State& state)
{
    for (auto _ : state) {
        TVantLinkAnimateType t{};
        benchmark::DoNotOptimize(EnumValueFromName(QStringLiteral("AmIris"), t));
    }
}
BENCHMARK(BM_EnumValueFromName);

BENCHMARK_MAIN();

// One whole recalculation of a coupled family with 40 slips per spouse, as every edit on a
// form page runs it.

#include "benchfamily.h"

#include <benchmark/benchmark.h>

static void BM_CoupledFamilyCalculate(benchmark::State& state) {
    auto family = benchfamily::coupledWith40Slips();
    for (auto _ : state)
        benchmark::DoNotOptimize(family->Calculate(-1, nullptr));
}
BENCHMARK(BM_CoupledFamilyCalculate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

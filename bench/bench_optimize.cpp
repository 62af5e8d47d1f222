// One whole couple optimisation (stair transfer and the pension split search) on a coupled
// Ontario return with 90,000 and 15,000 of pension, as the Optimize command runs it on the GUI
// thread between its wizard and its dialog.

#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "datashareamtdlg.h"
#include "familyfixtures.h"
#include "formtypes.h"

#include <benchmark/benchmark.h>

static void BM_CoupledReturnOptimize(benchmark::State& state) {
    auto family = fixtures::pensionCouple(90000.0, 15000.0);
    auto* t1032 = dynamic_cast<TaxData_T1032_New*>(
        family->getMainTaxData()->GetFormData(FormType::T1032, false));
    DataShareAmtDlg data;
    data.fld_Pension_1.set(t1032->getFloat(TaxData_T1032_New::fMaxSplit));
    data.fld_Pension_2.set(data.fld_Pension_1.get());
    for (auto _ : state) {
        state.PauseTiming();
        CFamilyTaxData copy(family->getMode());
        copy = *family;
        state.ResumeTiming();
        copy.DoCoupledReturnOptimize(&data);
        benchmark::DoNotOptimize(copy.getMainTaxData());
        state.PauseTiming();
        copy.FreeData();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CoupledReturnOptimize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

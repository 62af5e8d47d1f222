// Writing and reading a coupled return file with 40 slips per person.
#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "familyfixtures.h"
#include "interviews.h"
#include "ppgdatanewreturnbasic.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
std::unique_ptr<CFamilyTaxData> coupledFamily(int slipsPerPerson) {
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(VARNOOK_PROVINCE_DIR));
    auto family = std::make_unique<CFamilyTaxData>(0);
    PPgDataNewReturnBasic d;
    fixtures::fillCoupled(d);
    // The file measured has always been made without these two schedules.
    d.fld_bSch7.set(false);
    d.fld_bT776.set(false);
    family->NewData(&d);

    static const ENUMTYPE_SLIP kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 25};
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        for (int i = 0; i < slipsPerPerson; ++i) {
            STRUCT_SLIPDATA_ITEM_2004* item =
                p->NewSlipData(kinds[i % (sizeof kinds / sizeof kinds[0])], 0, 0);
            fixtures::fillFields(*item->slip, i);
        }
        p->NewNoteData(1)->note->setText(TaxData_TaxNote::fText, "Receipts are in the folder.");
        p->MakeSureSomeFormsExist(1, p->GetProvince());
    }
    family->getDependants()->GetAt(0)->firstName = "Lea";
    return family;
}

void BM_WriteCoupledFamily(benchmark::State& state) {
    auto family = coupledFamily(40);
    size_t size = 0;
    for (auto _ : state) {
        QByteArray bytes = fixtures::writeFamily(*family);
        size = size_t(bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = double(size);
}

void BM_ReadCoupledFamily(benchmark::State& state) {
    auto family = coupledFamily(40);
    const QByteArray bytes = fixtures::writeFamily(*family);
    for (auto _ : state) {
        int code = 0;
        auto read = fixtures::readFamily(bytes, code);
        if (code != 0)
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(code);
        // Releasing the family is not part of reading it.
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(bytes.size());
}
} // namespace

BENCHMARK(BM_WriteCoupledFamily)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadCoupledFamily)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();

// Writing and reading a coupled return file with 40 slips per person.
#include "cfamilytaxdata.h"
#include "cfield.h"
#include "cmultiprovstaxmgr.h"
#include "ctaxdata_form.h"
#include "interviews.h"
#include "mydatastream.h"
#include "ppgdatanewreturnbasic.h"

#include <QBuffer>
#include <QDate>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
void fill(CTaxData_Form& object, int seed) {
    int n = seed;
    for (const auto& field : object.fields()) {
        switch (field->kind()) {
        case CField::Text:
            field->setText(QStringLiteral("text %1").arg(n));
            break;
        case CField::Date:
            field->setText(QDate(1990, 1, 1).addDays(n % 9000).toString(Qt::ISODate));
            break;
        case CField::Boolean:
            field->setText(n % 2 ? "1" : "0");
            break;
        case CField::Integer:
            field->setText(QString::number(n % 7));
            break;
        default:
            field->setText(QString::number(n * 3.25, 'f', 2));
        }
        ++n;
    }
}

std::unique_ptr<CFamilyTaxData> coupledFamily(int slipsPerPerson) {
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(VARNOOK_PROVINCE_DIR));
    auto family = std::make_unique<CFamilyTaxData>(0);
    PPgDataNewReturnBasic d;
    d.fld_FirstName.set("Marie");
    d.fld_LastName.set("Tremblay");
    d.fld_sin.set("046454286");
    d.fld_dob.set(QDate(1975, 4, 12));
    d.fld_TaxPronv.set(9);
    d.fld_MaritalStatus.set(0);
    d.fld_Coupled.set(true);
    d.fld_FirstNameSpouse.set("Jean");
    d.fld_LastNameSpouse.set("Tremblay");
    d.fld_sinSpouse.set("193456787");
    d.fld_dobSpouse.set(QDate(1973, 9, 30));
    d.fld_TaxPronvSpouse.set(9);
    family->NewData(&d);

    static const ENUMTYPE_SLIP kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 25};
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        for (int i = 0; i < slipsPerPerson; ++i) {
            STRUCT_SLIPDATA_ITEM_2004* item =
                p->NewSlipData(kinds[i % (sizeof kinds / sizeof kinds[0])], 0, 0);
            fill(*item->slip, i);
        }
        p->NewNoteData(1)->note->setText(TaxData_TaxNote::fText, "Receipts are in the folder.");
        p->MakeSureSomeFormsExist(1, p->GetProvince());
    }
    family->getDependants()->GetAt(0)->firstName = "Lea";
    return family;
}

QByteArray write(CFamilyTaxData& family) {
    QByteArray bytes;
    MyDataStream s(&bytes, QIODevice::WriteOnly);
    family.serialize(1, s);
    return bytes;
}

void BM_WriteCoupledFamily(benchmark::State& state) {
    auto family = coupledFamily(40);
    size_t size = 0;
    for (auto _ : state) {
        QByteArray bytes = write(*family);
        size = size_t(bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = double(size);
}

void BM_ReadCoupledFamily(benchmark::State& state) {
    auto family = coupledFamily(40);
    const QByteArray bytes = write(*family);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        MyDataStream s(&buffer);
        auto read = std::make_unique<CFamilyTaxData>(0);
        const int code = read->serialize(1, s);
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

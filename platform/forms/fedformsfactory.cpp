#include "fedformsfactory.h"

#include "authforms.h"
#include "creditforms.h"
#include "interviews.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <algorithm>
#include <map>

namespace {
using Maker = CTaxData_Form* (*)(unsigned type);

template <class C> CTaxData_Form* make(unsigned) {
    return new C();
}
template <class C> CTaxData_Form* makeWithType(unsigned type) {
    return new C(int(type));
}

const std::map<ENUMTYPE_FORM, Maker>& formMakers() {
    static const std::map<ENUMTYPE_FORM, Maker> m = {
        {1, make<TaxData_T1New>},
        {2, make<TaxData_Sch1_Old>},
        {3, make<TaxData_Sch2>},
        {4, make<CTaxData_Schedule_3>},
        {5, make<TaxData_Sch4>},
        {6, make<TaxData_Sch5>},
        {7, make<TaxData_Sch7>},
        {8, make<TaxData_Sch8>},
        {9, make<TaxData_Sch9>},
        {11, make<TaxData_Sch11>},
        {12, make<TaxData_T776New>},
        {13, make<TaxData_T778New>},
        {14, make<TaxData_T929New>},
        {15, make<TaxData_T1163New>},
        {17, make<TaxData_T1172New>},
        {18, make<TaxData_T1212New>},
        {20, make<TaxData_T2038New>},
        {21, make<TaxData_T2042New>},
        {23, make<TaxData_T2204_New>},
        {28, make<CTaxData_GST370>},
        {29, make<TaxData_T1206New>},
        {30, make<TaxData_T626_New>},
        {31, make<TaxData_T691New>},
        {32, make<TaxData_T936New>},
        {35, make<TaxData_T2209_2036>},
        {37, make<TaxData_T2017New>},
        {38, make<CTaxData_T5013>},
        {39, make<TaxData_T1ANew>},
        {40, make<TaxData_T657New>},
        {49, make<CTaxData_T2222>},
        {51, make<TaxData_T2121New>},
        {52, make<CTaxData_T1DD>},
        {53, make<CTaxData_RC71>},
        {55, make<TaxData_T5004>},
        {57, make<TaxData_CPT20_New>},
        {59, make<TaxData_T777New>},
        {89, make<CTaxData_T1219>},
        {92, make<TaxData_TL2_New>},
        {93, makeWithType<TaxData_T1KSNew>},
        {96, make<TaxData_T183New>},
        {97, make<CTaxData_T1153>},
        {101, make<TaxData_T1135New>},
        {102, make<TaxData_T1MNew>},
        {103, make<CTaxData_T1223>},
        {105, make<TaxData_T746New>},
        {107, make<CTaxData_T1229>},
        {113, make<CTaxData_T1170>},
        {116, make<CTaxData_T1ADJ>},
        {117, make<TaxData_T1013New>},
        {118, make<TaxData_T1032_New>},
        {119, make<TaxData_Sch6>},
        {124, make<CTaxData_T2205>},
        {125, makeWithType<TaxData_T2125_New>},
        {131, makeWithType<TaxData_T2125_New>},
        {136, make<TaxData_RC267New>},
        {137, make<TaxData_RC268New>},
        {138, make<TaxData_RC269>},
        {139, make<TaxData_Sch13>},
        {145, make<TaxData_RC359>},
        {147, makeWithType<TaxData_T2091>},
        {148, make<TaxData_RC381>},
        {149, make<TaxData_RC383>},
        {150, make<TaxData_Sch8_14>},
        {151, make<TaxData_UnusedForm>},
        {157, make<TaxData_Sch12_2016>},
        {159, makeWithType<TaxData_T1KSNew>},
        {160, makeWithType<TaxData_T2091>},
        {165, makeWithType<TaxData_T1KSNew>},
        {166, make<TaxData_Sch14>},
        {171, make<TaxData_T90>},
        {173, make<TaxData_T224>},
        {174, make<TaxData_T225>},
        {179, make<TaxData_T777Covid19>},
        {181, make<TaxData_T185>},
        {184, make<TaxData_RC59_e>},
        {185, make<TaxData_RC59X_e>},
        {186, make<TaxData_T1044>},
        {193, make<TaxData_T2043>},
        {198, make<TaxData_T1B>},
        {199, make<TaxData_T2039>},
    };
    return m;
}

const std::map<ENUMTYPE_SLIP, Maker>& slipMakers() {
    static const std::map<ENUMTYPE_SLIP, Maker> m = {
        {1, make<CSlipData_T4>},        {2, make<TaxData_Slip_T4A>},
        {3, make<TaxData_Slip_T4AP>},   {4, make<TaxData_Slip_T4RSP>},
        {5, make<TaxData_Slip_T4E>},    {6, make<CSlipData_T4AOAS>},
        {7, make<TaxData_Slip_T4RIF>},  {8, make<TaxData_Slip_T5>},
        {9, make<TaxData_Slip_T3>},     {10, make<CSlipData_T5003>},
        {11, make<CSlipData_T5007>},    {13, make<TaxData_Slip_T5013>},
        {14, make<TaxData_Slip_T4PS>},  {15, make<TaxData_Slip_T4ARCA>},
        {16, make<TaxData_Slip_T5006>}, {17, make<TaxData_Slip_RC62>},
        {18, make<CSlipData_RC210>},    {21, make<TaxData_Slip_MBShelterAssist>},
        {22, make<TaxData_Slip_PRPP>},  {23, make<TaxData_Slip_T1204>},
        {24, make<TaxData_Slip_NR4>},   {25, make<TaxData_Slip_T2202>},
    };
    return m;
}

template <class Map> std::vector<unsigned> keysOf(const Map& m) {
    std::vector<unsigned> v;
    for (const auto& kv : m)
        v.push_back(kv.first);
    return v;
}
} // namespace

CTaxData_Form* AllocFederalForm(ENUMTYPE_FORM type) {
    const auto& m = formMakers();
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second(type);
}

CTaxData_Form* AllocSlipObject(ENUMTYPE_SLIP type) {
    const auto& m = slipMakers();
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second(type);
}

CTaxData_Form* AllocInterviewObject(ENUMTYPE_TAXWIZARD type) {
    switch (type) {
    case 1:
        return new TaxData_Wizard_General();
    case 2:
        return new TaxData_LastYearAmounts();
    case 3:
        return new CWizData_Dependant();
    case 4:
        return new CWizData_MedExp();
    case 5:
        return new TaxData_RRSPContrib();
    default:
        return nullptr;
    }
}

const std::vector<ENUMTYPE_FORM>& FederalFormTypes() {
    static const std::vector<ENUMTYPE_FORM> v = keysOf(formMakers());
    return v;
}

const std::vector<ENUMTYPE_SLIP>& SlipTypes() {
    static const std::vector<ENUMTYPE_SLIP> v = keysOf(slipMakers());
    return v;
}

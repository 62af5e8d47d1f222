#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"

// The return summary (types 93, 159 and 165). Its T1 part carries the T1's own field ids, so
// the summary update copies the T1 value by value; the summary's own values have ids from
// 90000 up.
class TaxData_T1KSNew : public CTaxData_Form {
public:
    enum Id {
        fPassword = 90001,
        fTaxYear = 90002,
        fProvince = 90003,
        fFullName = 90004,
        fAddress = 90005,
        fRefundFlag = 90006,
        fRate = 90007,
        fRRSPLimitNextYear = 90008,
        fLossCarriedBack = 90009,
        fGSTCredit = 90010,
        fCCB = 90011,
        fProvBenefit1 = 90012,
        fProvBenefit2 = 90013,
        fGSTSwitch = 90014,
        fCCBSwitch = 90015,
        fMovingCarryForward = 90016,
        fT1ADate = 90017,
        fProvincialTax = 90018,
        fProvincialCredits = 90019,
        fMarker = 90020,
        // Copies from the schedules: first id of each block.
        fSch2 = 91001,   // 6 amounts
        fSch3 = 91101,   // 20 amounts
        fSch7 = 91201,   // 7 amounts, then 2 integers at 91208 and 91209
        fSch9 = 91301,   // 4 amounts
        fSch11 = 91401,  // the carry-forward, then 2 amounts
        fT1A = 91501,    // 15 amounts
        fT1DD = 91601,   // 3 texts
        fCleared = 91701 // 6 values the update clears
    };
    // The first id of the summary's own values; lower ids are the T1 part.
    static constexpr int kOwnIds = 90000;

    explicit TaxData_T1KSNew(int type = FormType::Summary);

    // Clears the T1 part.
    void resetT1Part();
    // Nothing: the T1 part repeats the T1's lines for display, and the T1 files them itself.
    using CTaxData_Form::writeNetfileData;
    int writeNetfileData(unsigned char fileKind, NetfileGenObjParamStru& ctx) override;
    int Calculate01();
};

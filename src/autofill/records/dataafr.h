#pragma once

#include "cfield.h"
#include "cwsbasedata.h"
#include "taxtypes.h"

// The auto-fill options of one fill: apply the downloaded record whole (option 0) or only the
// ticked parts (any other value; -1 until the option page sets it). Each field is bound by its
// "fld_" name to the option page's widget of that name.
struct DataAFR : public CWSBaseData {
    DataAFR();
    int Calculate() override;

    bool allowRRSPContribution() const;
    bool allowRRSPLimit() const;
    bool allowHBPLLP() const;
    bool allowTuition() const;
    bool allowInstalment() const;
    // Slip types without a box of their own (the RRSP receipt included) only under option 0.
    bool allowApplySlip(ENUMTYPE_SLIP type) const;

    CIntField fld_iFillOption{1, "", "Fill option", 0};
    CBoolField fld_bT4{2, "", "T4 tax slip", 0};
    CBoolField fld_bT4A{3, "", "T4A tax slip", 0};
    CBoolField fld_bT4AP{4, "", "T4A(P) tax slip", 0};
    CBoolField fld_bT4E{5, "", "T4E tax slip", 0};
    CBoolField fld_bT4AOAS{6, "", "T4A(OAS) tax slip", 0};
    CBoolField fld_bT4RIF{7, "", "T4RIF tax slip", 0};
    CBoolField fld_bT3{8, "", "T3 tax slip", 0};
    CBoolField fld_bT5{9, "", "T5 tax slip", 0};
    CBoolField fld_bTuition{10, "", "Fed./Prov. Tuition Carryover amount", 0};
    CBoolField fld_bT2202{11, "", "T2202 tax slip", 0};
    CBoolField fld_bRRSPLimit{12, "", "RRSP Deduction Limit/Unused RRSP", 0};
    CBoolField fld_bT4RSP{13, "", "T4RSP tax slip", 0};
    CBoolField fld_bRRSPContribution{14, "", "RRSP Contribution Receipt", 0};
    CBoolField fld_bRC62{15, "", "RC62 tax slip", 0};
    CBoolField fld_bRC210{16, "", "RC210 tax slip", 0};
    CBoolField fld_bT5007{17, "", "T5007 tax slip", 0};
    CBoolField fld_bT5008{18, "", "T5008 tax slip", 0};
    CBoolField fld_bT1204{19, "", "T1204 tax slip", 0};
    CBoolField fld_bPRPP{20, "", "PRPP tax slip", 0};
    CBoolField fld_bInstalment{21, "", "Tax instalment", 0};
    CBoolField fld_bHBPLLP{22, "", "HBP/LLP required repayment", 0};
    CBoolField fld_bMBSB{23, "", "Manitoba shelter benefit", 0};

private:
    bool all() const { return fld_iFillOption.get() == 0; }
};

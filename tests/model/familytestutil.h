#pragma once

// Families for the calculation tests and benchmarks: made the way the new-return wizard makes
// them, then filled with slips.

#include "cfamilytaxdata.h"
#include "ctaxdata_form.h"
#include "individualtaxdata.h"
#include "ppgdatanewreturnbasic.h"
#include "taxdataitems.h"

#include <QDate>

#include <memory>

namespace familytest {

// A new return in the province: a single person (marital status 5), or a married couple whose
// two returns are prepared together.
inline std::unique_ptr<CFamilyTaxData> newFamily(bool coupled, unsigned province = 9) {
    PPgDataNewReturnBasic d;
    d.fld_FirstName.set("Mary");
    d.fld_LastName.set("Smith");
    d.fld_sin.set("046454286");
    d.fld_dob.set(QDate(1980, 3, 1));
    d.fld_TaxPronv.set(int(province));
    d.fld_MaritalStatus.set(coupled ? 0 : 5);
    d.fld_FirstNameSpouse.set("John");
    d.fld_LastNameSpouse.set("Smith");
    d.fld_sinSpouse.set("193456787");
    d.fld_dobSpouse.set(QDate(1978, 7, 15));
    d.fld_TaxPronvSpouse.set(int(province));
    d.fld_Coupled.set(coupled);
    auto family = std::make_unique<CFamilyTaxData>(0);
    family->NewData(&d);
    return family;
}

// Adds a slip of the type with the given box amounts; returns the slip.
inline CTaxData_Form* addSlip(IndividualTaxData& person, unsigned type,
                              std::initializer_list<std::pair<int, double>> boxes,
                              const char* issuer = "Payer") {
    STRUCT_SLIPDATA_ITEM_2004* item = person.NewSlipData(type, 0, 0);
    if (!item || !item->slip)
        return nullptr;
    item->slip->setText(1000, issuer);
    for (const auto& b : boxes)
        item->slip->setFloat(b.first, b.second);
    return item->slip;
}

// A T4 with employment income, CPP, EI and tax deducted.
inline CTaxData_Form* addT4(IndividualTaxData& person, double income,
                            const char* employer = "Acme") {
    return addSlip(person, 1,
                   {{14, income},
                    {16, income * 0.0545},
                    {18, income * 0.0158},
                    {22, income * 0.2},
                    {24, income},
                    {26, income}},
                   employer);
}

} // namespace familytest

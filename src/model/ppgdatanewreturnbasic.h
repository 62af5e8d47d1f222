#pragma once

#include "cfield.h"
#include "cwsbasedata.h"

// The answers of the new-return wizard: the taxpayer, the spouse and the optional schedules.
// Each field is bound by its "fld_" name to the wizard widget of that name.
class PPgDataNewReturnBasic : public CWSBaseData {
public:
    PPgDataNewReturnBasic();

    // Married (0) or common-law (1): the wizard asks for the spouse. Compared as unsigned so
    // that "none chosen" (-1) counts as no spouse.
    bool shouldAskSpouseInfo() const { return unsigned(fld_MaritalStatus.get()) < 2; }
    int Calculate() override;

    // Taxpayer.
    CStringField fld_FirstName{1, "", "First name", 0};
    CStringField fld_LastName{2, "", "Last name", 0};
    CStringField fld_sin{3, "", "Social insurance number", 0};
    CDateField fld_dob{4, "", "Date of birth", 0};
    CIntField fld_TaxPronv{5, "", "Province or territory of residence", 0};
    // -1 until chosen; 0 married, 1 common-law, higher values without a spouse.
    CIntField fld_MaritalStatus{6, "", "Marital status", 0};

    // Spouse.
    CStringField fld_FirstNameSpouse{7, "", "Spouse's first name", 0};
    CStringField fld_LastNameSpouse{8, "", "Spouse's last name", 0};
    CBoolField fld_Coupled{9, "", "Prepare the spouse's return together", 0};
    CBoolField fld_SpouseNonResident{10, "", "Spouse is a non-resident", 0};
    CStringField fld_sinSpouse{11, "", "Spouse's social insurance number", 0};
    CDateField fld_dobSpouse{12, "", "Spouse's date of birth", 0};
    CIntField fld_TaxPronvSpouse{13, "", "Spouse's province or territory of residence", 0};

    // Optional schedules.
    CBoolField fld_bSch3{14, "", "Schedule 3", 0};
    CBoolField fld_bSch4{15, "", "Schedule 4", 0};
    CBoolField fld_bSch6{16, "", "Schedule 6", 0};
    CBoolField fld_bSch7{17, "", "Schedule 7", 0};
    CBoolField fld_bSch11{18, "", "Schedule 11", 0};
    CBoolField fld_bT776{19, "", "T776", 0};

    // The width of every text field: names and SINs longer than this are cut when stored.
    static constexpr int kTextWidth = 50;
};

#pragma once

#include "cfield.h"
#include "cwsbasedata.h"

// The amounts a couple may share, as the shareable-amounts page collects them: _1 the main
// taxpayer, _2 the spouse, _3 owned jointly; _Claimed what that spouse claims now. Each field is
// bound by its "fld_" name to the page's widget of that name.
class DataShareAmtDlg : public CWSBaseData {
public:
    DataShareAmtDlg();
    // Cuts each spouse's movable donations back to what that spouse claims; 0.
    int Calculate() override;

    CFloatField fld_BankInterest_1_Claimed{1, "", "Interest claimed by the taxpayer", 0};
    CFloatField fld_BankInterest_1{2, "", "Taxpayer's interest that may move", 0};
    CFloatField fld_BankInterest_2_Claimed{3, "", "Interest claimed by the spouse", 0};
    CFloatField fld_BankInterest_2{4, "", "Spouse's interest that may move", 0};
    CFloatField fld_BankInterest_3{5, "", "Joint interest", 0};
    CFloatField fld_Donation_1_Claimed{6, "", "Donations claimed by the taxpayer", 0};
    CFloatField fld_Donation_1{7, "", "Taxpayer's donations that may move", 0};
    CFloatField fld_Donation_2_Claimed{8, "", "Donations claimed by the spouse", 0};
    CFloatField fld_Donation_2{9, "", "Spouse's donations that may move", 0};
    CFloatField fld_Donation_3{10, "", "Joint donations", 0};
    CFloatField fld_CapGain_1_Claimed{11, "", "Capital gains claimed by the taxpayer", 0};
    CFloatField fld_CapGain_1{12, "", "Taxpayer's capital gains that may move", 0};
    CFloatField fld_CapGain_2_Claimed{13, "", "Capital gains claimed by the spouse", 0};
    CFloatField fld_CapGain_2{14, "", "Spouse's capital gains that may move", 0};
    CFloatField fld_CapGain_3{15, "", "Joint capital gains", 0};
    CFloatField fld_Pension_1_Claimed{16, "", "Elected split-pension amount", 0};
    CFloatField fld_Pension_1{17, "", "Splittable pension amount", 0};
    CFloatField fld_Pension_2_Claimed{18, "", "Elected split-pension amount", 0};
    CFloatField fld_Pension_2{19, "", "Splittable pension amount", 0};
};

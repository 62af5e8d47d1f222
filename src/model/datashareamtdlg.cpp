#include "datashareamtdlg.h"

DataShareAmtDlg::DataShareAmtDlg() {
    addField(fld_BankInterest_1_Claimed, "fld_BankInterest_1_Claimed");
    addField(fld_BankInterest_1, "fld_BankInterest_1");
    addField(fld_BankInterest_2_Claimed, "fld_BankInterest_2_Claimed");
    addField(fld_BankInterest_2, "fld_BankInterest_2");
    addField(fld_BankInterest_3, "fld_BankInterest_3");
    addField(fld_Donation_1_Claimed, "fld_Donation_1_Claimed");
    addField(fld_Donation_1, "fld_Donation_1");
    addField(fld_Donation_2_Claimed, "fld_Donation_2_Claimed");
    addField(fld_Donation_2, "fld_Donation_2");
    addField(fld_Donation_3, "fld_Donation_3");
    addField(fld_CapGain_1_Claimed, "fld_CapGain_1_Claimed");
    addField(fld_CapGain_1, "fld_CapGain_1");
    addField(fld_CapGain_2_Claimed, "fld_CapGain_2_Claimed");
    addField(fld_CapGain_2, "fld_CapGain_2");
    addField(fld_CapGain_3, "fld_CapGain_3");
    addField(fld_Pension_1_Claimed, "fld_Pension_1_Claimed");
    addField(fld_Pension_1, "fld_Pension_1");
    addField(fld_Pension_2_Claimed, "fld_Pension_2_Claimed");
    addField(fld_Pension_2, "fld_Pension_2");
}

int DataShareAmtDlg::Calculate() {
    if (fld_Donation_1.get() > fld_Donation_1_Claimed.get())
        fld_Donation_1.set(fld_Donation_1_Claimed.get());
    if (fld_Donation_2.get() > fld_Donation_2_Claimed.get())
        fld_Donation_2.set(fld_Donation_2_Claimed.get());
    return 0;
}

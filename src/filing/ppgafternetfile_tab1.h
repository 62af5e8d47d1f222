#pragma once

#include "ppgwizardpage.h"

#include <memory>

class Ui_PpgAfterNetfile_tab1;

// The one page shown after an accepted NETFILE filing: what to do next on the CRA's web site,
// with links to sign up for My Account (when an e-mail address was given), for direct deposit
// (for a refund) and to pay or arrange to pay a balance owing. It changes nothing in the
// return.
class PpgAfterNetfile_tab1 : public PpgWizardPage {
    Q_OBJECT
public:
    // balance: negative for a refund, positive for a balance owing.
    PpgAfterNetfile_tab1(bool emailGiven, double balance, QWidget* parent);
    ~PpgAfterNetfile_tab1() override;

    void AssociateFormData() override;
    bool validatePage() override;

    // The paths of the government web site's pages that the links point to.
    static const char* const kMyAccountPath;
    static const char* const kDirectDepositPath;
    static const char* const kPayNowPath;
    static const char* const kArrangePath;

private:
    bool m_emailGiven;
    double m_balance;
    std::unique_ptr<Ui_PpgAfterNetfile_tab1> ui;
};

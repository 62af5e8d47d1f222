#pragma once

#include "ppgwizardpage.h"

#include <memory>

class DataPpgSignupEmail;
class Ui_PpgSignupEmail_tab1;

// Asks, before filing, whether to sign up for the tax authority's online mail; one of the two
// answers is required.
class PpgSignupEmail_tab1 : public PpgWizardPage {
    Q_OBJECT
public:
    PpgSignupEmail_tab1(DataPpgSignupEmail* data, QWidget* parent);
    ~PpgSignupEmail_tab1() override;
    PpgSignupEmail_tab1(const PpgSignupEmail_tab1&) = delete;
    PpgSignupEmail_tab1& operator=(const PpgSignupEmail_tab1&) = delete;

    void AssociateFormData() override;
    bool validatePage() override;

private:
    std::unique_ptr<Ui_PpgSignupEmail_tab1> ui;
};

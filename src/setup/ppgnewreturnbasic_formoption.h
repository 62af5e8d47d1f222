#pragma once

#include "ppgwizardpage.h"

#include <memory>

class PPgDataNewReturnBasic;
class Ui_PpgNewReturnBasic_FormOption;

// Last page of the new-return wizard: the schedules to add from the start.
class PpgNewReturnBasic_FormOption : public PpgWizardPage {
    Q_OBJECT
public:
    PpgNewReturnBasic_FormOption(PPgDataNewReturnBasic* data, QWidget* parent);
    ~PpgNewReturnBasic_FormOption() override;
    PpgNewReturnBasic_FormOption(const PpgNewReturnBasic_FormOption&) = delete;
    PpgNewReturnBasic_FormOption& operator=(const PpgNewReturnBasic_FormOption&) = delete;

    void AssociateFormData() override;
    bool validatePage() override;

private:
    std::unique_ptr<Ui_PpgNewReturnBasic_FormOption> ui;
};

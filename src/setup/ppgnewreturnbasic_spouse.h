#pragma once

#include "ppgwizardpage.h"

#include <memory>

class PPgDataNewReturnBasic;
class Ui_PpgNewReturnBasic_Spouse;

// Second page of the new-return wizard, shown for a married or common-law taxpayer: the
// spouse's identity and province, and whether the spouse's return is prepared together.
class PpgNewReturnBasic_Spouse : public PpgWizardPage {
    Q_OBJECT
public:
    PpgNewReturnBasic_Spouse(PPgDataNewReturnBasic* data, QWidget* parent);
    ~PpgNewReturnBasic_Spouse() override;
    PpgNewReturnBasic_Spouse(const PpgNewReturnBasic_Spouse&) = delete;
    PpgNewReturnBasic_Spouse& operator=(const PpgNewReturnBasic_Spouse&) = delete;

    void AssociateFormData() override;
    void initializePage() override;
    bool validatePage() override;

private:
    std::unique_ptr<Ui_PpgNewReturnBasic_Spouse> ui;
};

#pragma once

#include "ppgwizardpage.h"

#include <memory>

class PPgDataNewReturnBasic;
class Ui_PpgNewReturnBasic_tab1;

// First page of the new-return wizard: the taxpayer's name, SIN, birth date, province and
// marital status. The name and the province are required; the status decides whether the
// spouse page comes next.
class PpgNewReturnBasic_tab1 : public PpgWizardPage {
    Q_OBJECT
public:
    PpgNewReturnBasic_tab1(PPgDataNewReturnBasic* data, QWidget* parent);
    ~PpgNewReturnBasic_tab1() override;
    PpgNewReturnBasic_tab1(const PpgNewReturnBasic_tab1&) = delete;
    PpgNewReturnBasic_tab1& operator=(const PpgNewReturnBasic_tab1&) = delete;

    void AssociateFormData() override;
    bool validatePage() override;
    int nextId() const override;

private:
    std::unique_ptr<Ui_PpgNewReturnBasic_tab1> ui;
};

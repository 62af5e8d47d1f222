#pragma once

#include "ppgwizardpage.h"

#include <memory>

class DataDlgChangeProv;
class Ui_DlgChangeProv_tab1;

// The one page of the change-province wizard: the new province and, for a coupled return,
// whether both spouses move.
class DlgChangeProv_tab1 : public PpgWizardPage {
    Q_OBJECT
public:
    DlgChangeProv_tab1(DataDlgChangeProv* data, QWidget* parent);
    ~DlgChangeProv_tab1() override;
    DlgChangeProv_tab1(const DlgChangeProv_tab1&) = delete;
    DlgChangeProv_tab1& operator=(const DlgChangeProv_tab1&) = delete;

    bool validatePage() override;
    void AssociateFormData() override;

private:
    std::unique_ptr<Ui_DlgChangeProv_tab1> ui;
};

#pragma once

#include "cstring.h"
#include "ppgwizardpage.h"

#include <memory>

class Ui_AFR_Data;

// The fill wizard's page that shows one downloaded record's page.
class AFR_Data : public PpgWizardPage {
    Q_OBJECT
public:
    AFR_Data(CString const& page, QWidget* parent);
    ~AFR_Data() override;
    AFR_Data(const AFR_Data&) = delete;
    AFR_Data& operator=(const AFR_Data&) = delete;

    void AssociateFormData() override;
    bool validatePage() override;

private:
    std::unique_ptr<Ui_AFR_Data> ui;
    CString const& m_page;
};

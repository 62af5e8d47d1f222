#pragma once

#include "ppgwizardpage.h"

#include <memory>

class CFamilyTaxData;
class DataShareAmtDlg;
class QShowEvent;
class Ui_ShareAmtDlg_tab1;

// The one page of the Optimize command's wizard: the couple's claimed and shareable interest,
// donations, capital gains and pension split. Edited amounts reach the data object as soon as an
// input is left; the data object then cuts movable donations back to what is claimed.
class ShareAmtDlg_tab1 : public PpgWizardPage {
    Q_OBJECT
public:
    ShareAmtDlg_tab1(DataShareAmtDlg* data, CFamilyTaxData* family, QWidget* parent);
    ~ShareAmtDlg_tab1() override;
    ShareAmtDlg_tab1(const ShareAmtDlg_tab1&) = delete;
    ShareAmtDlg_tab1& operator=(const ShareAmtDlg_tab1&) = delete;

    void AssociateFormData() override;
    bool validatePage() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui_ShareAmtDlg_tab1> ui;
    CFamilyTaxData* m_pFamily;
};

#include "shareamtdlg_tab1.h"

#include "cfamilytaxdata.h"
#include "datashareamtdlg.h"
#include "formwidgets.h"
#include "ui_shareamtdlg_tab1.h"

namespace {
QString fullName(IndividualTaxData* person) {
    CString name;
    if (person)
        person->getFedStringClaimed(FedValue::FullName, name);
    return name.toQString();
}
} // namespace

ShareAmtDlg_tab1::ShareAmtDlg_tab1(DataShareAmtDlg* data, CFamilyTaxData* family, QWidget* parent)
    : PpgWizardPage(data, nullptr, parent), ui(new Ui_ShareAmtDlg_tab1), m_pFamily(family) {
    ui->setupUi(this);
}

ShareAmtDlg_tab1::~ShareAmtDlg_tab1() = default;

void ShareAmtDlg_tab1::AssociateFormData() {
    DoubleLineEdit* editable[] = {
        ui->fld_BankInterest_1, ui->fld_BankInterest_2, ui->fld_BankInterest_3,
        ui->fld_Donation_1,     ui->fld_Donation_2,     ui->fld_Donation_3,
        ui->fld_CapGain_1,      ui->fld_CapGain_2,      ui->fld_CapGain_3};
    DoubleLineEdit* shown[] = {ui->fld_BankInterest_1_Claimed, ui->fld_BankInterest_2_Claimed,
                               ui->fld_Donation_1_Claimed,     ui->fld_Donation_2_Claimed,
                               ui->fld_CapGain_1_Claimed,      ui->fld_CapGain_2_Claimed,
                               ui->fld_Pension_1_Claimed,      ui->fld_Pension_1,
                               ui->fld_Pension_2_Claimed,      ui->fld_Pension_2};
    for (DoubleLineEdit* w : editable) {
        bindFloat(w);
        // After the base has stored the amount: the data object's cap, shown at once.
        connect(w, &QLineEdit::editingFinished, this, [this] {
            if (data())
                data()->Calculate();
            GetDataFromDoc();
        });
    }
    for (DoubleLineEdit* w : shown) {
        bindFloat(w);
        disconnect(w, &QLineEdit::editingFinished, this, nullptr);
    }
}

bool ShareAmtDlg_tab1::validatePage() {
    return true;
}

void ShareAmtDlg_tab1::showEvent(QShowEvent* e) {
    PpgWizardPage::showEvent(e);
    if (!m_pFamily)
        return;
    ui->FullName1->setText(fullName(m_pFamily->getMainTaxData()));
    ui->FullName2->setText(fullName(m_pFamily->getSpouseTaxData()));
}

#include "dlgdecouplereturn.h"

#include "cfamilytaxdata.h"
#include "individualtaxdata.h"
#include "ui_dlgdecouplereturn.h"

namespace {
QString fullName(IndividualTaxData* person) {
    CString name;
    if (person)
        person->getFedStringClaimed(FedValue::FullName, name);
    return name.toQString();
}
} // namespace

DlgDeCoupleReturn::DlgDeCoupleReturn(CFamilyTaxData* family, QWidget* parent)
    : QDialog(parent), ui(new Ui_DlgDeCoupleReturn), m_family(family) {
    ui->setupUi(this);
    if (m_family) {
        ui->comboBox->addItem(fullName(m_family->getMainTaxData()));
        ui->comboBox->addItem(fullName(m_family->getSpouseTaxData()));
    }
    ui->comboBox->setCurrentIndex(0);
}

DlgDeCoupleReturn::~DlgDeCoupleReturn() = default;

void DlgDeCoupleReturn::on_buttonBox_accepted() {
    if (!m_family)
        return;
    m_discarded = m_family->DeCoupleTaxReturn(ui->comboBox->currentIndex() != 0);
}

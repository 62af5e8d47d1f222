#include "afr_data.h"

#include "ui_afr_data.h"

AFR_Data::AFR_Data(CString const& page, QWidget* parent)
    : PpgWizardPage(nullptr, nullptr, parent), ui(new Ui_AFR_Data), m_page(page) {
    ui->setupUi(this);
    ui->txtTaxData->appendHtml(QString::fromUtf8(m_page.GetString()));
}

AFR_Data::~AFR_Data() = default;

void AFR_Data::AssociateFormData() {}

bool AFR_Data::validatePage() {
    return true;
}

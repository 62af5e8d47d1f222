#include "dlgchangeprov_tab1.h"

#include "datadlgchangeprov.h"
#include "ui_dlgchangeprov_tab1.h"

DlgChangeProv_tab1::DlgChangeProv_tab1(DataDlgChangeProv* data, QWidget* parent)
    : PpgWizardPage(data, nullptr, parent), ui(new Ui_DlgChangeProv_tab1) {
    ui->setupUi(this);
}

DlgChangeProv_tab1::~DlgChangeProv_tab1() = default;

void DlgChangeProv_tab1::AssociateFormData() {
    ui->fld_NewTaxProv->LoadProvs();
    bindCombo(ui->fld_NewTaxProv);
    bindRadio(ui->fld_ChgBoth, QStringLiteral("fld_ChgBoth"));
}

bool DlgChangeProv_tab1::validatePage() {
    PutDataToDoc();
    auto* d = dynamic_cast<DataDlgChangeProv*>(data());
    return d && d->fld_NewTaxProv.get() > 0;
}

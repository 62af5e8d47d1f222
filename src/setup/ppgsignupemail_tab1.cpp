#include "ppgsignupemail_tab1.h"

#include "datappgsignupemail.h"
#include "ui_ppgsignupemail_tab1.h"

PpgSignupEmail_tab1::PpgSignupEmail_tab1(DataPpgSignupEmail* data, QWidget* parent)
    : PpgWizardPage(data, nullptr, parent), ui(new Ui_PpgSignupEmail_tab1) {
    ui->setupUi(this);
}

PpgSignupEmail_tab1::~PpgSignupEmail_tab1() = default;

void PpgSignupEmail_tab1::AssociateFormData() {
    bindRadio(ui->fld_signup, QStringLiteral("fld_signup"));
    ui->fld_signup->setId(ui->fld_signup_0, 0);
    ui->fld_signup->setId(ui->fld_signup_1, 1);
}

bool PpgSignupEmail_tab1::validatePage() {
    PutDataToDoc();
    auto* d = dynamic_cast<DataPpgSignupEmail*>(data());
    return d && unsigned(d->fld_signup.get()) < 2;
}

#include "ppgnewreturnbasic_formoption.h"

#include "ppgdatanewreturnbasic.h"
#include "ui_ppgnewreturnbasic_formoption.h"

PpgNewReturnBasic_FormOption::PpgNewReturnBasic_FormOption(PPgDataNewReturnBasic* data,
                                                           QWidget* parent)
    : PpgWizardPage(data, nullptr, parent), ui(new Ui_PpgNewReturnBasic_FormOption) {
    ui->setupUi(this);
}

PpgNewReturnBasic_FormOption::~PpgNewReturnBasic_FormOption() = default;

void PpgNewReturnBasic_FormOption::AssociateFormData() {
    bindBool(ui->fld_bSch3);
    bindBool(ui->fld_bSch4);
    bindBool(ui->fld_bSch6);
    bindBool(ui->fld_bSch7);
    bindBool(ui->fld_bSch11);
    bindBool(ui->fld_bT776);
}

bool PpgNewReturnBasic_FormOption::validatePage() {
    // Check boxes store themselves as they change; nothing here can be left half-typed.
    return true;
}

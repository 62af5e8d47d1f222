#include "dlgimportoption_info.h"

#include "struct_import_lastyear_param.h"
#include "ui_dlgimportoption_info.h"

DlgImportOption_Info::DlgImportOption_Info(STRUCT_IMPORT_LASTYEAR_PARAM* options, QWidget* parent)
    : QDialog(parent), m_options(options), ui(new Ui_DlgImportOption_Info) {
    ui->setupUi(this);
    if (!m_options)
        return;
    ui->fld_KeepForms->setChecked(m_options->bKeepForms != 0);
    ui->fld_KeepNotes->setChecked(m_options->bKeepNotes != 0);
    ui->fld_bIncludeSFD->setChecked(m_options->bIncludeSFD != 0);
    ui->fld_bMakeCoupled->setChecked(m_options->bMakeCoupled != 0);
    if (m_options->bCopyData != 0)
        ui->fld_iCopyData_1->setChecked(true);
    else
        ui->fld_iCopyData_0->setChecked(true);
}

DlgImportOption_Info::~DlgImportOption_Info() = default;

void DlgImportOption_Info::on_btnImport_clicked() {
    if (m_options) {
        m_options->bKeepForms = ui->fld_KeepForms->isChecked() ? 1 : 0;
        m_options->bKeepNotes = ui->fld_KeepNotes->isChecked() ? 1 : 0;
        m_options->bIncludeSFD = ui->fld_bIncludeSFD->isChecked() ? 1 : 0;
        m_options->bCopyData = ui->fld_iCopyData_1->isChecked() ? 1 : 0;
        m_options->bMakeCoupled = ui->fld_bMakeCoupled->isChecked() ? 1 : 0;
    }
    accept();
}

void DlgImportOption_Info::on_btnCancel_clicked() {
    reject();
}

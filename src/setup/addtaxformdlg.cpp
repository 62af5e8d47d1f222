#include "addtaxformdlg.h"
#include "ui_addtaxformdlg.h"

#include "tabwndapp.h"

#include <QSignalBlocker>

QString AddTaxFormDlg::s_strFilter;

AddTaxFormDlg::AddTaxFormDlg(std::list<unsigned>& provinces, QWidget* parent)
    : BaseDialog(parent), ui(new Ui::AddTaxFormDlg), m_provinces(provinces) {
    ui->setupUi(this);
    {
        // The list is filled once below, not once more by the edit's change signal.
        const QSignalBlocker quiet(ui->edtFilter);
        ui->edtFilter->setText(s_strFilter);
    }
    refreshFormList();
}

AddTaxFormDlg::~AddTaxFormDlg() = default;

void AddTaxFormDlg::refreshFormList() {
    ui->cmbTaxForms->clear();
    const std::list<unsigned> provinces = m_provinces;
    ui->cmbTaxForms->LoadTaxForms(TabWndApp::s_appPurpose, provinces, CString(s_strFilter));
}

void AddTaxFormDlg::on_edtFilter_textChanged(const QString& text) {
    s_strFilter = text;
    refreshFormList();
}

void AddTaxFormDlg::on_btnClear_clicked() {
    s_strFilter.clear();
    // A changed text refreshes the list through the edit's change signal.
    ui->edtFilter->setText(s_strFilter);
}

ENUMTYPE_FORM AddTaxFormDlg::getSelectedForm() const {
    if (m_bQuickAdd)
        return m_iQuickFormType;
    return ENUMTYPE_FORM(ui->cmbTaxForms->curSelData());
}

void AddTaxFormDlg::_addQuickFormType(ENUMTYPE_FORM type) {
    m_bQuickAdd = true;
    m_iQuickFormType = type;
    accept();
}

void AddTaxFormDlg::on_btnAddT2125_clicked() {
    _addQuickFormType(125);
}

void AddTaxFormDlg::on_btnAddT2042_clicked() {
    _addQuickFormType(21);
}

void AddTaxFormDlg::on_btnAddCommission_clicked() {
    _addQuickFormType(131);
}

void AddTaxFormDlg::on_btnAddT776_clicked() {
    _addQuickFormType(12);
}

void AddTaxFormDlg::on_btnAddT2209_clicked() {
    _addQuickFormType(35);
}

void AddTaxFormDlg::on_btnAddSch7_clicked() {
    _addQuickFormType(7);
}

void AddTaxFormDlg::on_btnAddSch11_clicked() {
    _addQuickFormType(11);
}

void AddTaxFormDlg::on_btnAddSch5_clicked() {
    _addQuickFormType(6);
}

void AddTaxFormDlg::on_btnAddSch9_clicked() {
    _addQuickFormType(9);
}

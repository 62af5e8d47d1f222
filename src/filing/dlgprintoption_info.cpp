#include "dlgprintoption_info.h"

#include "ct1appconfig.h"
#include "tabwndapp.h"
#include "ui_dlgprintoption_info.h"

int DlgPrintOption_Info::m_iPrintOption = 0;
int DlgPrintOption_Info::m_iPrintCurForm = 0;
int DlgPrintOption_Info::m_iPrintClientLetter = -1;
int DlgPrintOption_Info::m_iPrintFullSIN = 0;
int DlgPrintOption_Info::m_iPrintReceipt = 0;

namespace {
constexpr int kFlagClientLetter = 0x04 | 0x20;
constexpr int kFlagInvoice = 0x08;
constexpr int kFlagFullSIN = 0x10;
} // namespace

DlgPrintOption_Info::DlgPrintOption_Info(bool allowCondensed, QWidget* parent)
    : QDialog(parent), m_allowCondensed(allowCondensed),
      ui(std::make_unique<Ui::DlgPrintOption_Info>()) {
    ui->setupUi(this);
    ui->fld_PrintOption_0->setChecked(true);
    const TabWndApp* app = TabWndApp::getMainApp();
    const int letter = app ? app->m_config.PrntClientLetter : 0;
    m_iPrintClientLetter = letter != 0 ? 1 : 0;
    ui->fld_ClientLetter->setChecked(letter != 0);
    if (!m_allowCondensed) {
        ui->fld_PrintOption_1->setEnabled(false);
        ui->fld_PrintOption_1->setText(QStringLiteral("Condensed print, not applicable"));
    }
}

DlgPrintOption_Info::~DlgPrintOption_Info() = default;

int DlgPrintOption_Info::clientCopyFlags() {
    int flags = 0;
    if (m_iPrintClientLetter == 1)
        flags |= kFlagClientLetter;
    if (m_iPrintReceipt == 1)
        flags |= kFlagInvoice;
    if (m_iPrintFullSIN == 1)
        flags |= kFlagFullSIN;
    return flags;
}

void DlgPrintOption_Info::on_btnPrint_clicked() {
    m_iPrintOption = ui->fld_PrintOption_1->isChecked() ? 1 : 0;
    m_iPrintCurForm = ui->fld_CurFormOnly->isChecked() ? 1 : 0;
    m_iPrintClientLetter = ui->fld_ClientLetter->isChecked() ? 1 : 0;
    m_iPrintFullSIN = ui->fld_FullSIN->isChecked() ? 1 : 0;
    m_iPrintReceipt = ui->fld_Invoice->isChecked() ? 1 : 0;
    accept();
}

void DlgPrintOption_Info::on_btnCancel_clicked() {
    reject();
}

#include "dlgsendfileforhelp.h"
#include "ui_dlgsendfileforhelp.h"

#include "cstring.h"
#include "feutil.h"
#include "tabwndapp.h"

DlgSendFileForHelp::DlgSendFileForHelp(QWidget* parent)
    : QDialog(parent), ui(new Ui::DlgSendFileForHelp) {
    ui->setupUi(this);
}

DlgSendFileForHelp::~DlgSendFileForHelp() {
    delete ui;
}

void DlgSendFileForHelp::accept() {
    m_strEmail = ui->edtEmail->text();
    if (!checkEmail(CString(m_strEmail))) {
        // The dialog stays open with what the user typed.
        TabWndApp::gAppInformation(QStringLiteral("please enter a valid email address."), this);
        return;
    }
    m_strMsg = ui->edtMsg->toPlainText();
    QDialog::accept();
}

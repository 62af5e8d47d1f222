#include "dlgsendfileforhelp.h"
#include "ui_dlgsendfileforhelp.h"

#include "tabwndapp.h"

#include <QRegularExpression>

namespace {
// The address must match this whole, letters in either case: no blank around it, no leading
// dot, and an ending of two to four letters.
bool isUsualEmailAddress(const QString& text) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
                                           "\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b")),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}
} // namespace

DlgSendFileForHelp::DlgSendFileForHelp(QWidget* parent)
    : QDialog(parent), ui(new Ui::DlgSendFileForHelp) {
    ui->setupUi(this);
}

DlgSendFileForHelp::~DlgSendFileForHelp() = default;

void DlgSendFileForHelp::accept() {
    m_strEmail = ui->edtEmail->text();
    if (!isUsualEmailAddress(m_strEmail)) {
        // The dialog stays open with what the user typed.
        TabWndApp::gAppInformation(QStringLiteral("please enter a valid email address."), this);
        return;
    }
    m_strMsg = ui->edtMsg->toPlainText();
    QDialog::accept();
}

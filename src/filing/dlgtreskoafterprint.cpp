#include "dlgtreskoafterprint.h"

#include "feutil.h"
#include "prompter.h"
#include "treskoservice.h"
#include "ui_dlgtreskoafterprint.h"

#include <QPushButton>
#include <QUrl>

DlgTreskoAfterPrint::DlgTreskoAfterPrint(int mode, const QString& link, const QString& email,
                                         QWidget* parent)
    : QDialog(parent), m_strEmail(email), ui(std::make_unique<Ui::DlgTreskoAfterPrint>()),
      m_mode(mode) {
    ui->setupUi(this);
    ui->edtToEmail->setText(m_strEmail);

    ui->lblFileLink->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), link.toHtmlEscaped()));
    ui->lblFileLink->setTextFormat(Qt::RichText);
    ui->lblFileLink->setTextInteractionFlags(
        Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The desktop's handler opens the file, through the one prompter; where none can be
    // started, the preparer is told where the file is.
    ui->lblFileLink->setOpenExternalLinks(false);
    connect(ui->lblFileLink, &QLabel::linkActivated, this, [this](const QString& href) {
        promptOpenUrl(QUrl(href), this, QStringLiteral("the printable file"));
    });

    ui->lblSignature->setText(
        QStringLiteral("<html><head/><body><p>After reviewing the pdf file, you can request "
                       "E-Signature directly. You need to have paid user points or subscription "
                       "plan from %1.</p></body></html>")
            .arg(treskoDomainName().toHtmlEscaped()));

    QPushButton* close = ui->buttonBox->button(QDialogButtonBox::Cancel);
    close->setText(QStringLiteral("Close"));
    close->setDefault(true);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    ui->buttonBox->button(QDialogButtonBox::Ok)
        ->setText(m_mode == 1 ? QStringLiteral("E-Delivery")
                              : QStringLiteral("Request E-Signature"));
    ui->lblDelivery->setVisible(m_mode == 1);
    ui->lblSignature->setVisible(m_mode != 1);
}

DlgTreskoAfterPrint::~DlgTreskoAfterPrint() = default;

void DlgTreskoAfterPrint::accept() {
    m_strEmail = ui->edtToEmail->text();
    if (!m_strEmail.isEmpty() && checkEmail(CString(m_strEmail))) {
        QDialog::accept();
        return;
    }
    promptMessage(this, QMessageBox::Warning, QStringLiteral("Warnings"),
                  QStringLiteral("Please make sure receiver's email is not empty and valid."),
                  QMessageBox::Ok, QMessageBox::Ok);
}

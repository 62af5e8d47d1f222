#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class DlgTreskoAfterPrint;
}

// Shown after a PDF was printed: a link that opens it, and the one Tresko offer that fits the
// printed form (mode 0 e-signature, mode 1 e-delivery) with the client's e-mail address to
// confirm. It accepts only a well-formed address; Close (the default button) sends nothing.
class DlgTreskoAfterPrint : public QDialog {
    Q_OBJECT
public:
    // link: the address of the PDF (made with QUrl::fromLocalFile).
    DlgTreskoAfterPrint(int mode, const QString& link, const QString& email, QWidget* parent);
    ~DlgTreskoAfterPrint() override;

    // The address as given, and after each accept the one in the line edit.
    QString m_strEmail;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::DlgTreskoAfterPrint> ui;
    int m_mode;
};

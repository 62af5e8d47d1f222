#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class DlgPrintOption_Info;
}

// The print options asked before a return is printed: a client copy (optionally the selected
// form only, with client letter, invoice and full S.I.N.) or the condensed barcode print for
// paper filing. The choices stay in the statics after "Generate Print" until the next one.
class DlgPrintOption_Info : public QDialog {
    Q_OBJECT
public:
    DlgPrintOption_Info(bool allowCondensed, QWidget* parent);
    ~DlgPrintOption_Info() override;

    static int m_iPrintOption;       // 1 for the condensed barcode print, else 0
    static int m_iPrintCurForm;      // 1: the selected form only
    static int m_iPrintClientLetter; // 1: with the client letter (-1 before the first dialog)
    static int m_iPrintFullSIN;      // 1: the full S.I.N., not partly covered
    static int m_iPrintReceipt;      // 1: with the invoice

    // The engine's print flags of the client-copy choices in the statics: 36 for the client
    // letter, 8 for the invoice, 16 for the full S.I.N.
    static int clientCopyFlags();

private slots:
    void on_btnPrint_clicked();
    void on_btnCancel_clicked();

private:
    bool m_allowCondensed;
    std::unique_ptr<Ui::DlgPrintOption_Info> ui;
};

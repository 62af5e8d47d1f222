#pragma once

#include "cstring.h"

#include <QDialog>
#include <QMutex>
#include <QString>
#include <memory>

class CFamilyTaxData;
class QAbstractButton;
class QShowEvent;
class Ui_CNetfileResultDlg;

// The modal dialog through which one person's T1 return leaves the program: it shows whose
// return is filed and its status line, and on Ok transmits the work file to the CRA, by EFILE
// (mode 1) or NETFILE (any other mode). It shows the outcome, logs an accepted filing, reports
// EFILE replies to the Tresko service and keeps the outcome in its public members, which the
// filing command reads after exec (whose result is always 0).
class CNetfileResultDlg : public QDialog {
    Q_OBJECT
public:
    // owner: the return view that files; also the parent. reFile: non-zero for an amended
    // return.
    CNetfileResultDlg(int mode, CFamilyTaxData* family, int reFile, QWidget* owner);
    ~CNetfileResultDlg() override;

    // Called once, before exec.
    void SetStringInfo(const CString& workFile, const CString& statusLine,
                       const CString& personName);
    // True in test mode: the test-case box is shown and read.
    static bool allowTestId();

    // Runs modally through the prompter.
    int exec() override;

    void onSendInternetFile();
    void sendEFile(const CString& efilerNumber);
    void sendNetFile();

    // The outcome.
    bool m_bAccepted = false;
    // The transmission number (confirmation code) when accepted; "code=…[, clue=…]" when the
    // CRA rejected an EFILE return; empty otherwise.
    CString m_strConfirmation;
    // The CRA's message of an accepted filing.
    CString m_strResultMsg;
    // True only when the CRA read the return and refused it (a reply with a result code that is
    // not accepted); false after Cancel, a missing account, a request without a usable reply, a
    // SOAP fault, or an acceptance.
    bool m_bRejected = false;

    QString m_strTestcase;
    CString m_strEmail;
    double m_dBalance = 0.0;

protected:
    void showEvent(QShowEvent* e) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    void showResult(const QString& title, const QString& overview, const QString& details,
                    const QString& bottom, int logKind);

    QWidget* m_pOwner;
    QMutex m_sendLock;
    int m_iMode;
    std::unique_ptr<Ui_CNetfileResultDlg> ui;
    CFamilyTaxData* m_pFamily;
    int m_iReFile;
    CString m_strWorkFile;
    CString m_strName;
    CString m_strStatus;
};

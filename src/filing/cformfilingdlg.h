#pragma once

#include "cstring.h"
#include "taxtypes.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class CFamilyTaxData;
class Ui_CFormFilingDlg;

// Confirms and submits one of the forms filed with the CRA on their own: the T1013
// authorisation (117), the pre-authorised debit agreement (181) and the T1135 statement (101).
// Ok sends the work file that the command wrote, shows the outcome, records it in the return's
// current person, logs an accepted filing and reports the filing to the Tresko service. The
// dialog then closes whatever the outcome; m_bFiled tells the command whether the CRA accepted.
class CFormFilingDlg : public QDialog {
    Q_OBJECT
public:
    // formReturn: the return view, also the parent; family: its return, not owned.
    CFormFilingDlg(const CString& efilerId, const CString& efilerPswd, ENUMTYPE_FORM formType,
                   CFamilyTaxData* family, QWidget* formReturn);
    ~CFormFilingDlg() override;

    // The taxpayer's name and S.I.N. as shown, and the work file holding the request document.
    void SetStringInfo(const CString& name, const CString& sin, const CString& workFile);
    // The debit agreement's note.
    void SetLabel3(const CString& text);

    // Runs modally through the prompter.
    int exec() override;

    int fileT1013orT185(std::map<std::string, std::string>& keys);
    int fileT1135(std::map<std::string, std::string>& keys);

    // True after a filing the CRA accepted, with its confirmation number.
    bool m_bFiled = false;
    CString m_strConfirmation;

public slots:
    void accept() override;

private:
    QWidget* m_pFormReturn;
    CString m_strFormName;
    ENUMTYPE_FORM m_formType;
    CString m_strEfilerId;
    CString m_strEfilerPswd;
    CFamilyTaxData* m_pFamily;
    CString m_strSin;
    CString m_strName;
    CString m_strWorkFile;
    std::unique_ptr<Ui_CFormFilingDlg> ui;
};

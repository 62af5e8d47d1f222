// The return view's electronic filing command, and preparing or un-marking an amended return
// for re-filing.

#include "form_return.h"

#include "cbasicevent.h"
#include "cfamilytaxdata.h"
#include "cnetfileresultdlg.h"
#include "cyesnocontinuedlg.h"
#include "dlgfilingterm.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "mywaitcursor.h"
#include "prompter.h"
#include "returnworkfile.h"
#include "returnxml.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <list>

namespace {

// A return the CRA already accepted (filing status 1, or 3 for an amended one) goes again only
// when the preparer says so; No is the default.
bool confirmFilingAgain(CFamilyTaxData* family) {
    IndividualTaxData* person = family->getCurIndvTaxData();
    const TaxData_T1New* t1 = person ? person->GetMainFormData() : nullptr;
    if (!t1)
        return true;
    const int status = t1->getInt(TaxData_T1New::fFilingStatus);
    if (status != 1 && status != 3)
        return true;
    const QString text =
        QObject::tr("The CRA already accepted this return on %1, confirmation number [%2].\n\n"
                    "Do you want to file it again?")
            .arg(t1->getText(TaxData_T1New::fFilingTime).toQString(),
                 t1->getText(TaxData_T1New::fFilingResult).toQString());
    return promptMessage(nullptr, QMessageBox::Question, TabWndApp::s_appTitle, text,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Shows the first message of a check; true when there was one.
bool showFirst(const std::list<CString>& messages, QWidget* parent) {
    if (messages.empty())
        return false;
    TabWndApp::gAppInformation(messages.front().toQString(), parent);
    return true;
}

} // namespace

QString Form_Return::reFileCopyPath(const QString& folder, const QString& fileName,
                                    const QDateTime& now) {
    static const QString suffix = QStringLiteral(".r22");
    // Only the name's own suffix goes; a ".r22" elsewhere in the folder or name stays.
    const QString stem =
        fileName.endsWith(suffix) ? fileName.left(fileName.size() - suffix.size()) : fileName;
    const QString stamped =
        stem + QStringLiteral("_RF") + now.toString(QStringLiteral("yyMMddHHmm"));
    const QDir dir(folder);
    QString path = dir.filePath(stamped + suffix);
    // A copy made within the same minute, or any file of that name, is never overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stamped + QStringLiteral("_%1").arg(n) + suffix);
    return path;
}

void Form_Return::OnFileCreateElectronFile() {
    CFamilyTaxData* family = getFamily();
    if (!family)
        return;
    TabWndApp* app = TabWndApp::getMainApp();
    const unsigned char edition = TabWndApp::s_appPurpose;

    int reFile = 0;
    family->getFedAmountClaimed(FedValue::Amended, reFile);
    refreshCurTabDataFromDoc();
    if (!confirmFilingAgain(family))
        return;

    std::list<CString> messages;
    if (reFile) {
        family->IsEligibleForReFile(edition, messages);
        if (showFirst(messages, nullptr))
            return;
    }
    family->IsEligibleForElectronicFile(edition, messages);
    if (showFirst(messages, nullptr))
        return;
    if (ValidateTaxReturn(edition, false, false) > 0)
        return;
    if (reFile) {
        family->DoSurveyBeforeReFile(messages);
        if (showFirst(messages, nullptr))
            return;
    }

    CString sin, fullName;
    family->getFedStringClaimed(FedValue::SIN, sin);
    family->getFedStringClaimed(FedValue::FullName, fullName);

    if (!reFile &&
        TabWndApp::gAppQuestion(
            tr("<h3>EFile accepts the current year (%1) and up to five prior year returns. If you "
               "intend to file one tax payer's multiple-year returns today or within next two "
               "days, click 'Yes' button on every return for this tax payer.</h3><br><br>In "
               "order to accurately assess your returns, file your returns in order, oldest "
               "return first.")
                .arg(QStringLiteral("2022"))))
        family->setFedAmount(FedValue::SeveralYears, 1, 0);

    if (!app->m_config.NoWarningMsg && !family->AnyMsgBeforeNetfile(1, reFile != 0))
        return;
    if (reFile && !CYesNoContinueDlg::warnYesNoMsg(
                      this, TabWndApp::s_appTitle,
                      tr("Please note that this is an Amended Return for Re-File purpose.")))
        return;

    // The work file goes when this command ends, whichever way it ends.
    ReturnWorkFile workFile(app->m_runPath.toQString(), family->GetNetfileNameWithoutSuffix());
    if (!workFile.isOpen()) {
        TabWndApp::gAppInformation(tr("Netfile or EFile can NOT be created. Check firewall program "
                                      "or anti-virus software settings."));
        return;
    }
    const int written = family->CreateElectronicFile(nullptr, workFile.device(), 1);
    if (written != 0) {
        // Nothing half-written goes to the CRA, and the attempt is no filing event.
        TabWndApp::gAppInformation(
            written == returnxml::kInvalidSin
                ? tr("The return cannot be filed: the tax payer's social insurance number on "
                     "page 1 of form T1 is not valid.")
                : QString::asprintf("EFile message creation failed, error code=[%d].", written));
        return;
    }
    if (!workFile.finishWriting()) {
        TabWndApp::gAppInformation(tr("Netfile or EFile can NOT be created. Check firewall program "
                                      "or anti-virus software settings."));
        return;
    }

    QSqlDatabase& db = app->getDBHandle();
    const int uid = CBasicEvent::findUserIDAndUpdateUser(db, sin, fullName, "", "");
    const CString status = family->GetReturnStatusString(0);
    // Without the taxpayer's row (uid 0) a unique event would replace the rows of that event of
    // every taxpayer; the filing goes on without its events then.
    if (uid > 0)
        CBasicEvent::saveUniqueEvent(db, uid, CBasicEvent::EventFilingStatus, status, false, false,
                                     true);

    bool accepted = false;
    bool rejected = false;
    CString confirmation, resultMsg;
    {
        CNetfileResultDlg dlg(1, family, reFile, this);
        dlg.SetStringInfo(CString(workFile.path()), status, fullName);
        dlg.exec();
        accepted = dlg.m_bAccepted;
        rejected = dlg.m_bRejected;
        confirmation = dlg.m_strConfirmation;
        resultMsg = dlg.m_strResultMsg;
    }

    if (accepted) {
        family->updateFilingStatus(FormType::T1, 1, confirmation);
        if (saveAcceptedFiling(tr("the return"), confirmation) && uid > 0)
            CBasicEvent::saveUniqueEvent(db, uid, CBasicEvent::EventFilingResult, resultMsg, false,
                                         false, true);
    } else if (rejected) {
        // Only a refusal by the CRA is recorded: a cancelled or failed sending keeps the
        // confirmation number of an earlier filing.
        family->updateFilingStatus(FormType::T1, -1, confirmation);
    }
    refreshCurTabDataFromDoc();
}

bool Form_Return::saveAcceptedFiling(const QString& what, const CString& confirmation) {
    CString path;
    if (hasFileToSave() && saveReturnFile(path, true) == 0)
        return true;
    // The filing stands; only the file lags behind. The number must not get lost.
    QString where;
    getFilepath(where);
    TabWndApp::gAppInformation(
        tr("The CRA accepted %1; the confirmation number is [%2].\n\nThe return file could not "
           "be saved, so the filing is not recorded in it yet:\n%3\n\nNote the confirmation "
           "number and save the return.")
            .arg(what, confirmation.toQString(),
                 hasFileToSave() ? QDir::toNativeSeparators(where)
                                 : QStringLiteral("Untitled (unsaved)")));
    return false;
}

bool Form_Return::isEligibleForReFile() {
    CFamilyTaxData* family = getFamily();
    if (!family)
        return false;
    std::list<CString> messages;
    family->IsEligibleForReFile(1, messages);
    return !showFirst(messages, this);
}

void Form_Return::OnPrepareReFile() {
    CFamilyTaxData* family = getFamily();
    if (!family)
        return;
    {
        DlgFilingTerm terms(0, this);
        terms.setMsg(tr("I agree to the terms and conditions"), QString(),
                     tr("ReFile Restrictions"), ":/net/net/ReFilestmt.txt");
        if (terms.exec() != QDialog::Accepted)
            return;
    }
    if (!isEligibleForReFile())
        return;
    if (m_folder.IsEmpty() || m_fileName.IsEmpty()) {
        TabWndApp::gAppInformation(tr("Please save current return to a file first!"), this);
        return;
    }
    const QString copyPath =
        reFileCopyPath(m_folder.toQString(), m_fileName.toQString(), QDateTime::currentDateTime());

    if (family->prepareForReFile() == 0) {
        QFileInfo copy(copyPath);
        setFilepath(&copy);
        int saved;
        CString written;
        {
            MyWaitCursor wait;
            saved = saveReturnFile(written, false);
        }
        if (saved == 0)
            TabWndApp::gAppInformation(tr("ReFile copied a new file named [%1] to handle "
                                          "amendment. Original file is untouched.")
                                           .arg(QDir::toNativeSeparators(copyPath)));
        else
            TabWndApp::gAppInformation(saveFailedText(CString(copyPath)));
    }
    refreshCurTabDataFromDoc();
}

void Form_Return::UnsetReFile() {
    if (CFamilyTaxData* family = getFamily())
        family->UnsetReFile();
    refreshCurTabDataFromDoc();
}

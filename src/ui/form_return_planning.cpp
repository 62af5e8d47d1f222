// The return view's planning commands: tax planning and the couple optimisation.

#include "form_return.h"

#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "datashareamtdlg.h"
#include "dlgoptimizereturn.h"
#include "dlgtaxplanning.h"
#include "formtypes.h"
#include "mywaitcursor.h"
#include "prompter.h"
#include "schedules.h"
#include "shareamtdlg_tab1.h"
#include "tabwndapp.h"
#include "wizardbase.h"

#include <QWizard>

void Form_Return::taxPlanning() {
    if (!m_family)
        return;
    CFamilyTaxData copy(m_family->getMode());
    copy = *m_family;
    {
        DlgTaxPlanning dialog(&copy, this);
        promptExec(&dialog);
    }
    copy.FreeData();
}

void Form_Return::optimizeReturn() {
    CFamilyTaxData* family = m_family.get();
    if (!family)
        return;
    if (!family->IsCoupledReturn()) {
        TabWndApp::gAppInformation(
            QStringLiteral("Right now, optimize function is only targeted coupled tax return for "
                           "married/common-law tax returns."));
        return;
    }
    IndividualTaxData* first = family->getMainTaxData();
    IndividualTaxData* second = family->getSpouseTaxData();
    DataShareAmtDlg data;

    // Each spouse gets a Schedule 9 here, whatever happens next.
    const int schedulesBefore =
        first->GetCountOfForm(FormType::Sch9) + second->GetCountOfForm(FormType::Sch9);
    auto claimed = [](IndividualTaxData* p) {
        auto* sch9 = dynamic_cast<TaxData_Sch9*>(p->GetFormData(FormType::Sch9, true));
        return sch9 ? sch9->donationsAmount() : 0.0;
    };
    data.fld_Donation_1_Claimed.set(claimed(first));
    data.fld_Donation_2_Claimed.set(claimed(second));
    if (first->GetCountOfForm(FormType::Sch9) + second->GetCountOfForm(FormType::Sch9) !=
        schedulesBefore)
        syncFolderView(true, false);

    auto t1032Of = [](IndividualTaxData* p) {
        return dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
    };
    TaxData_T1032_New* pa = t1032Of(first);
    TaxData_T1032_New* pb = t1032Of(second);
    auto transfers = [](TaxData_T1032_New* f) {
        return f && f->getInt(TaxData_T1032_New::fRole) == 0;
    };
    if (pa && pb && !transfers(pa) && !transfers(pb)) {
        TabWndApp::gAppInformation(
            QStringLiteral("Please answer who is the pension transferer in form T1032 first."));
        return;
    }
    if (TaxData_T1032_New* transferer = transfers(pa) ? pa : transfers(pb) ? pb : nullptr) {
        const double elected = transferer->getFloat(TaxData_T1032_New::fSplitAmount);
        const double splittable = transferer->getFloat(TaxData_T1032_New::fMaxSplit);
        data.fld_Pension_1_Claimed.set(elected);
        data.fld_Pension_2_Claimed.set(elected);
        data.fld_Pension_1.set(splittable);
        data.fld_Pension_2.set(splittable);
    }

    WizardBase wizard(this, QStringLiteral("Identify Shareable Amounts"));
    auto* page = new ShareAmtDlg_tab1(&data, family, &wizard);
    wizard.addPage(page);
    wizard.initUI(860, 500);
    wizard.setButtonText(QWizard::FinishButton, QStringLiteral("Optimize"));
    if (wizard.exec() != QDialog::Accepted)
        return;

    CFamilyTaxData copy(family->getMode());
    copy = *family;
    {
        MyWaitCursor wait;
        copy.DoCoupledReturnOptimize(&data);
    }
    DlgOptimizeReturn dialog(&copy, &data, this);
    const int result = promptExec(&dialog);
    copy.FreeData();
    if (result != QDialog::Accepted)
        return;

    MyWaitCursor wait;
    if (pa && pb) {
        for (TaxData_T1032_New* f : {pa, pb}) {
            f->setInt(TaxData_T1032_New::fMember, 1);
            f->setFloat(TaxData_T1032_New::fSplitAmount, dialog.bestPensionSplit());
        }
    }
    family->Calculate(-1, nullptr);
    reloadPages();
    QString status;
    refreshReturnStatus(status);
}

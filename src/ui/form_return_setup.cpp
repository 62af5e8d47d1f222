// The return view's setup commands that change the open family in place: a move to another
// province and the de-coupling of a coupled return.
#include "form_return.h"
#include "ui_form_return.h"

#include "cfamilytaxdata.h"
#include "datadlgchangeprov.h"
#include "dlgchangeprov_tab1.h"
#include "dlgdecouplereturn.h"
#include "folderview.h"
#include "individualtaxdata.h"
#include "mywaitcursor.h"
#include "prompter.h"
#include "tabwndapp.h"
#include "wizardbase.h"

void Form_Return::rebuildAfterFamilyChange(bool refillSwitcher) {
    FolderView* tree = ui->treeFolderView;
    m_family->Calculate(-1, nullptr);
    if (refillSwitcher)
        m_family->fillComboBox(ui->comboBox, false);
    // Rows point at item records that may be gone: they are made again from the family.
    tree->clearSlipData();
    tree->clearFormData();
    tree->clearNoteData();
    tree->populate(m_family.get());
    tree->ShowItem(0, 0);
    STRUCT_FORMDATA_ITEM_2004* t1 = m_family->GetFormDataItem(FormType::T1, false);
    if (t1 && t1->form)
        showTaxForm(t1->form);
}

void Form_Return::taxReturnChangeProvince() {
    if (!m_family)
        return;
    DataDlgChangeProv data;
    WizardBase wizard(this, tr("Change Tax Province"));
    wizard.addPage(new DlgChangeProv_tab1(&data, &wizard));
    wizard.initUI(700, 600);
    if (wizard.exec() != 1)
        return;

    IndividualTaxData* current = m_family->getCurIndvTaxData();
    const ENUMTYPE_PROVINCE oldProv = current ? current->GetProvince() : 0;
    const ENUMTYPE_PROVINCE newProv = ENUMTYPE_PROVINCE(data.fld_NewTaxProv.get());
    if (oldProv == newProv) {
        TabWndApp::gAppInformation(tr("Tax return province is not changed!"), this);
        return;
    }
    {
        MyWaitCursor wait;
        m_switching = true;
        // The move frees the old province's forms: no page may still show one of them.
        destroyFormTabs();
        m_curForm = nullptr;
        m_family->ChangeProvince(oldProv, newProv, data.fld_ChgBoth.get() == 0 ? 1 : 0);
        rebuildAfterFamilyChange(false);
        m_switching = false;
    }
    TabWndApp::gAppInformation(tr("Tax return file is changed to the new province, you need to "
                                  "save file the confirm the changes."),
                               this);
}

void Form_Return::deCoupleReturn() {
    if (!m_family || !m_family->IsCoupledReturn())
        return;
    DlgDeCoupleReturn dlg(m_family.get(), this);
    dlg.setWindowTitle(tr("De-Couple Tax Return"));
    // The dialog changes the family as it closes with Ok; the pages must not outlive what they
    // show, so they go as soon as the dialog has done so.
    if (promptExec(&dlg) != QDialog::Accepted)
        return;
    MyWaitCursor wait;
    m_switching = true;
    destroyFormTabs();
    m_curForm = nullptr;
    rebuildAfterFamilyChange(true);
    setFilepath(nullptr);
    m_switching = false;
}

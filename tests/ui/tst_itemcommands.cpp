#include "addtaxformdlg.h"
#include "calctrace.h"
#include "cfamilytaxdata.h"
#include "ctaxdata_form.h"
#include "dlgchangeformorder.h"
#include "folderview.h"
#include "form_return.h"
#include "formwidgets.h"
#include "interviews.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "slips.h"
#include "tabwndapp.h"
#include "taxdataitems.h"
#include "testapp.h"
#include "uifixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace uifixture;

namespace {

const char* const kCoupledOnly = "Sharing tax form/slip can only be done in a coupled return file.";
const char* const kShared = "Tax form/slip is shared to spouse's return, make sure shared tax "
                            "forms are claimed properly.";
const char* const kFormCannot = "This tax form cannot be shared.";
const char* const kSlipCannot = "This tax slip cannot be shared.";
const char* const kFormUnshared = "Tax form is unshared from spouse's return.";
const char* const kSlipUnshared = "Tax slip is unshared from spouse's return.";
const char* const kExists = "This tax form already exists in the tax return.";
const char* const kAddFailed = "Add form failed!";
const char* const kNotRemovable = "This tax form can NOT be removed, because it's mandatory or "
                                  "necessary for other tax slips/forms.";
const char* const kRemoveSharedForm = "The tax form is shared with spouse's tax return. Do you "
                                      "want to un-share it and continue removing the tax form?";
const char* const kRemoveSharedSlip = "The tax slip is shared with spouse's tax return. Do you "
                                      "want to un-share it and continue removing the tax slip?";

// The question before an item that is not shared is removed.
QString removeQuestion(const QString& name) {
    return QStringLiteral("Remove \"%1\" from this return? What was entered on it will be lost.")
        .arg(name);
}

// Slip types of the fixture.
constexpr ENUMTYPE_SLIP kT4 = 1;
constexpr ENUMTYPE_SLIP kT5 = 8;
// Form types: the T1, Schedule 9 (single, not sharable), the T1135 (single, sharable), the
// T2125 (multiple, sharable), Schedule 8 (needed by a T4 with contributions).
constexpr ENUMTYPE_FORM kT1 = 1;
constexpr ENUMTYPE_FORM kSch9 = 9;
constexpr ENUMTYPE_FORM kT1135 = 101;
constexpr ENUMTYPE_FORM kT2125 = 125;
constexpr ENUMTYPE_FORM kSch8 = 150;

// A dialog answer that presses a push button of the dialog, as the user does, and returns the
// dialog's result.
std::function<int(QDialog*)> press(const QString& button) {
    return [button](QDialog* dlg) {
        auto* b = dlg->findChild<QPushButton*>(button);
        if (!b)
            return int(QDialog::Rejected);
        b->click();
        return dlg->result();
    };
}

// Presses the Ok or Cancel button of a dialog's button box.
int pressBox(QDialog* dlg, QDialogButtonBox::StandardButton which) {
    auto* box = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box || !box->button(which))
        return -1;
    box->button(which)->click();
    return dlg->result();
}

int countOf(const IndividualTaxData* person, ENUMTYPE_FORM type) {
    int n = 0;
    for (const STRUCT_FORMDATA_ITEM_2004* item : person->GetFormList())
        n += item->formType == type ? 1 : 0;
    return n;
}

STRUCT_FORMDATA_ITEM_2004* lastForm(IndividualTaxData* person) {
    return person->GetFormList().empty() ? nullptr : person->GetFormList().back();
}

STRUCT_SLIPDATA_ITEM_2004* slipItem(IndividualTaxData* person, ENUMTYPE_SLIP type) {
    for (STRUCT_SLIPDATA_ITEM_2004* item : person->GetSlipList())
        if (item->slipType == type)
            return item;
    return nullptr;
}

STRUCT_FORMDATA_ITEM_2004* formItem(IndividualTaxData* person, ENUMTYPE_FORM type) {
    for (STRUCT_FORMDATA_ITEM_2004* item : person->GetFormList())
        if (item->formType == type)
            return item;
    return nullptr;
}

// The tree row that stands for a record, or null.
QTreeWidgetItem* rowOf(QTreeWidgetItem* category, const void* record) {
    for (int i = 0; category && i < category->childCount(); ++i)
        if (static_cast<TreeItem*>(category->child(i))->getItemData() == record)
            return category->child(i);
    return nullptr;
}

// The number of whole-family calculations recorded since the trace was cleared.
int calculations() {
    return int(CalcTrace::take().count(QStringLiteral("pass1")));
}

} // namespace

// The return view's item commands, driven through the form tree's context menus and the main
// window's menus of a real window, offscreen, with every message answered by the script.
class TstItemCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addFormByQuickButton_data();
    void addFormByQuickButton();
    void addFormFromList();
    void addSlipIsSelectedAndShown_data();
    void addSlipIsSelectedAndShown();
    void addNoteSelectsTheNewNote();
    void arrangeFormOrder();
    void shareAndUnshareForm_data();
    void shareAndUnshareForm();
    void shareAndUnshareSlip_data();
    void shareAndUnshareSlip();
    void sharingOutsideCoupledReturn_data();
    void sharingOutsideCoupledReturn();
    void commandOfOtherKindIsSilent_data();
    void commandOfOtherKindIsSilent();
    void removeItems_data();
    void removeItems();
    void removeCancelledKeepsTheItem_data();
    void removeCancelledKeepsTheItem();
    void removalGuard_data();
    void removalGuard();
    void removeSharedAsksFirst_data();
    void removeSharedAsksFirst();
    void removeOnOtherRowsDoesNothing_data();
    void removeOnOtherRowsDoesNothing();
    void calculationsPerCommand_data();
    void calculationsPerCommand();

private:
    // Opens a fresh return (coupled or not) in the window; the main taxpayer is shown.
    void openReturn(bool coupled);
    Form_Return* view() const { return m_w->currentReturnView(); }
    // The result lines of the view's left pane, and the family's result they must show.
    QStringList resultLines() const {
        QStringList lines;
        for (const char* name : {"lblResultLine1", "lblResultLine2", "lblResultLine3"})
            lines << view()->findChild<QLabel*>(name)->text();
        return lines;
    }
    QStringList familyResult() const {
        CString a, b, c;
        family()->getFamilyResult(a, b, c);
        return {a.toQString(), b.toQString(), c.toQString()};
    }
    FolderView* tree() const { return view()->findChild<FolderView*>("treeFolderView"); }
    CFamilyTaxData* family() const { return view()->getFamily(); }
    IndividualTaxData* me() const { return family()->getMainTaxData(); }
    IndividualTaxData* spouse() const { return family()->getSpouseTaxData(); }
    QTabWidget* tabs() const { return view()->findChild<QTabWidget*>("tabForm"); }
    // Right-clicks the row and picks the named entry of its context menu; false when the menu
    // did not offer it.
    bool contextCommand(QTreeWidgetItem* row, const QString& action);
    void menuCommand(const QString& action);
    // Runs a command by context menu (when viaTree) or by the main menu, with the row selected.
    void runCommand(bool viaTree, QTreeWidgetItem* row, const QString& action);
    // A form of the type for the main taxpayer, listed in the tree.
    STRUCT_FORMDATA_ITEM_2004* addFormDirectly(ENUMTYPE_FORM type);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    MainWindow* m_w = nullptr;
};

void TstItemCommands::init() {
    TabWndApp* app = TestApp::app();
    app->m_config.SaveBackup = 0;
    app->m_config.FontSize = "12";
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    // The context menus reach the window through MainWindow::getInstance.
    m_w = MainWindow::getInstance(nullptr);
    app->setMainWidget(m_w);
    CalcTrace::setEnabled(false);
}

void TstItemCommands::cleanup() {
    CalcTrace::setEnabled(false);
    CalcTrace::clear();
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w);
    m_w = nullptr;
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TstItemCommands::openReturn(bool coupled) {
    std::unique_ptr<CFamilyTaxData> fixture(newFamily(coupled));
    const QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    QCOMPARE(writeReturn(*fixture, path), 0);
    QString p = path;
    m_w->openReturnFile(p);
    QVERIFY(view());
    QCOMPARE(family()->getCurIndv(), -2);
}

bool TstItemCommands::contextCommand(QTreeWidgetItem* row, const QString& action) {
    FolderView* t = tree();
    t->setCurrentItem(row);
    bool offered = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            if (a->objectName() == action && a->isEnabled()) {
                menu->setActiveAction(a);
                offered = true;
            }
        }
        if (offered)
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
    t->ShowContextMenu(t->visualItemRect(row).center());
    return offered;
}

void TstItemCommands::menuCommand(const QString& action) {
    auto* a = m_w->findChild<QAction*>(action);
    QVERIFY2(a, qPrintable(action));
    QVERIFY2(a->isEnabled(), qPrintable(action));
    a->trigger();
}

void TstItemCommands::runCommand(bool viaTree, QTreeWidgetItem* row, const QString& action) {
    QVERIFY(row);
    if (viaTree) {
        QVERIFY2(contextCommand(row, action), qPrintable(action));
    } else {
        tree()->setCurrentItem(row);
        menuCommand(action);
    }
}

STRUCT_FORMDATA_ITEM_2004* TstItemCommands::addFormDirectly(ENUMTYPE_FORM type) {
    STRUCT_FORMDATA_ITEM_2004* item = family()->NewFormDataItem(type, 0, true, 0, true);
    view()->syncFolderView(true, false);
    return item;
}

// ---- Adding ---------------------------------------------------------------------------------

void TstItemCommands::addFormByQuickButton_data() {
    QTest::addColumn<bool>("viaTree");
    QTest::newRow("Tax Forms context menu") << true;
    QTest::newRow("Forms menu") << false;
}

void TstItemCommands::addFormByQuickButton() {
    QFETCH(bool, viaTree);
    openReturn(false);
    const int formRows = tree()->formsRow()->childCount();
    QVERIFY(!formItem(me(), kSch9));
    QTreeWidgetItem* t1Row = tree()->formsRow()->child(0);
    QTreeWidgetItem* selected = viaTree ? static_cast<QTreeWidgetItem*>(tree()->formsRow()) : t1Row;
    CTaxData_Form* shownBefore = viaTree ? nullptr : view()->currentForm();

    m_prompter->dialog(press(QStringLiteral("btnAddSch9")));
    runCommand(viaTree, selected, QStringLiteral("actionAdd_a_Tax_Form"));
    QCOMPARE(m_prompter->seen().size(), size_t(1)); // the dialog and no message
    STRUCT_FORMDATA_ITEM_2004* added = formItem(me(), kSch9);
    QVERIFY(added);
    QCOMPARE(countOf(me(), kSch9), 1);
    // Listed in the tree, selected and shown at once, under its name.
    QTreeWidgetItem* newRow = rowOf(tree()->formsRow(), added);
    QVERIFY(newRow);
    QVERIFY(newRow->text(0).startsWith(QStringLiteral("Schedule 9")));
    QCOMPARE(tree()->formsRow()->childCount(), formRows + 1);
    QCOMPARE(tree()->currentItem(), newRow);
    QCOMPARE(view()->currentForm(), added->form);
    QVERIFY(tabs()->count() > 0);
    QVERIFY(view()
                ->findChild<QLabel*>(QStringLiteral("lblFormDesc"))
                ->text()
                .startsWith(QStringLiteral("Schedule 9")));
    Q_UNUSED(shownBefore);

    // A single-instance form the person already holds is refused and nothing is added; the
    // form shown stays.
    m_prompter->dialog(press(QStringLiteral("btnAddSch9"))).answer(QMessageBox::Ok);
    runCommand(viaTree, selected, QStringLiteral("actionAdd_a_Tax_Form"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kExists));
    QCOMPARE(countOf(me(), kSch9), 1);
    QCOMPARE(tree()->formsRow()->childCount(), formRows + 1);

    // A form of a multiple type can be added again: each one at the end with its own id.
    m_prompter->dialog(press(QStringLiteral("btnAddT2125")));
    m_prompter->dialog(press(QStringLiteral("btnAddT2125")));
    runCommand(viaTree, selected, QStringLiteral("actionAdd_a_Tax_Form"));
    STRUCT_FORMDATA_ITEM_2004* first = lastForm(me());
    runCommand(viaTree, selected, QStringLiteral("actionAdd_a_Tax_Form"));
    STRUCT_FORMDATA_ITEM_2004* second = lastForm(me());
    QCOMPARE(countOf(me(), kT2125), 2);
    QCOMPARE(first->formType, kT2125);
    QCOMPARE(second->formType, kT2125);
    QVERIFY(first->id != second->id);
    QVERIFY(rowOf(tree()->formsRow(), first) && rowOf(tree()->formsRow(), second));
    QCOMPARE(tree()->currentItem(), rowOf(tree()->formsRow(), second));
    QCOMPARE(view()->currentForm(), second->form);
}

void TstItemCommands::addFormFromList() {
    openReturn(false);
    QTreeWidgetItem* t1Row = tree()->formsRow()->child(0);
    const size_t before = me()->GetFormList().size();

    // The form chosen in the list, then Ok.
    QStringList listed;
    m_prompter->dialog([&listed](QDialog* dlg) {
        auto* list = dlg->findChild<CT1ComboBox*>(QStringLiteral("cmbTaxForms"));
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->itemText(i);
        if (list)
            list->SetCurSelData(int(kT1135));
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    runCommand(false, t1Row, QStringLiteral("actionAdd_a_Tax_Form"));
    QCOMPARE(me()->GetFormList().size(), before + 1);
    QCOMPARE(lastForm(me())->formType, kT1135);
    QVERIFY(listed.contains(QStringLiteral("T1135 - Foreign Income Verification Statement")));
    QVERIFY(!listed.contains(QStringLiteral("Tax Return Summary")));

    // Cancel, or Ok on an empty list, adds nothing and says nothing.
    m_prompter->dialog([](QDialog* dlg) { return pressBox(dlg, QDialogButtonBox::Cancel); });
    runCommand(false, t1Row, QStringLiteral("actionAdd_a_Tax_Form"));
    m_prompter->dialog([](QDialog* dlg) {
        dlg->findChild<CT1ComboBox*>(QStringLiteral("cmbTaxForms"))->clear();
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    runCommand(false, t1Row, QStringLiteral("actionAdd_a_Tax_Form"));
    QCOMPARE(me()->GetFormList().size(), before + 1);
    QCOMPARE(m_prompter->seen().size(), size_t(3));

    // A type the return model cannot make.
    m_prompter->dialog([](QDialog* dlg) {
        auto* list = dlg->findChild<CT1ComboBox*>(QStringLiteral("cmbTaxForms"));
        list->insertItem(0, QStringLiteral("Not made"), 177);
        list->setCurrentIndex(0);
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    m_prompter->answer(QMessageBox::Ok);
    runCommand(false, t1Row, QStringLiteral("actionAdd_a_Tax_Form"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kAddFailed));
    QCOMPARE(me()->GetFormList().size(), before + 1);
}

void TstItemCommands::addSlipIsSelectedAndShown_data() {
    QTest::addColumn<bool>("viaTree");
    QTest::addColumn<QString>("action");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("rowText");
    QTest::newRow("Tax Slips context menu, T5") << true << "actionAdd_T5_slip" << uint(kT5) << "T5";
    QTest::newRow("Slips/Notes menu, T4A(P)")
        << false << "actionAdd_T4A_P_slip" << uint(3) << "T4A(P)";
    QTest::newRow("Slips/Notes menu, T4") << false << "actionAdd_T4_slip" << uint(kT4) << "T4";
}

void TstItemCommands::addSlipIsSelectedAndShown() {
    QFETCH(bool, viaTree);
    QFETCH(QString, action);
    QFETCH(uint, type);
    QFETCH(QString, rowText);
    openReturn(false);
    const size_t before = me()->GetSlipList().size();
    runCommand(viaTree, viaTree ? tree()->slipsRow() : tree()->formsRow()->child(0), action);
    QCOMPARE(me()->GetSlipList().size(), before + 1);
    STRUCT_SLIPDATA_ITEM_2004* added = me()->GetSlipList().back();
    QCOMPARE(added->slipType, ENUMTYPE_SLIP(type));
    // The new slip's row is selected and its pages are shown at once.
    QTreeWidgetItem* row = rowOf(tree()->slipsRow(), added);
    QVERIFY(row);
    QVERIFY2(row->text(0).startsWith(rowText), qPrintable(row->text(0)));
    QCOMPARE(tree()->currentItem(), row);
    QVERIFY(row->isSelected());
    QCOMPARE(view()->currentForm(), added->slip);
    QVERIFY(tabs()->count() > 0);
    QCOMPARE(m_prompter->seen().size(), size_t(0));
}

void TstItemCommands::addNoteSelectsTheNewNote() {
    openReturn(false);
    QVERIFY(me()->GetNoteList().empty());
    QVERIFY(contextCommand(tree()->notesRow(), QStringLiteral("actionAdd_a_tax_note")));
    QCOMPARE(int(me()->GetNoteList().size()), 1);
    STRUCT_NOTEDATA_ITEM_2004* first = me()->GetNoteList().back();
    QCOMPARE(tree()->currentItem(), rowOf(tree()->notesRow(), first));
    QCOMPARE(view()->currentForm(), static_cast<CTaxData_Form*>(first->note));

    // Notes made here all have id 0; the second one is still the one selected and shown.
    menuCommand(QStringLiteral("actionAdd_a_tax_note"));
    QCOMPARE(int(me()->GetNoteList().size()), 2);
    STRUCT_NOTEDATA_ITEM_2004* second = me()->GetNoteList().back();
    QCOMPARE(second->id, first->id);
    QCOMPARE(tree()->notesRow()->childCount(), 2);
    QCOMPARE(tree()->currentItem(), rowOf(tree()->notesRow(), second));
    QCOMPARE(view()->currentForm(), static_cast<CTaxData_Form*>(second->note));
    QCOMPARE(m_prompter->seen().size(), size_t(0));
}

// ---- Order of forms ---------------------------------------------------------------------------

void TstItemCommands::arrangeFormOrder() {
    openReturn(false);
    addFormDirectly(kSch9);
    addFormDirectly(kT1135);
    // The summary form's place in the list, and the order of the others.
    auto order = [this] {
        QList<ENUMTYPE_FORM> types;
        for (const STRUCT_FORMDATA_ITEM_2004* item : me()->GetFormList())
            types << item->formType;
        return types;
    };
    auto isSummary = [](ENUMTYPE_FORM t) { return t == 93 || t == 159 || t == 165; };
    const QList<ENUMTYPE_FORM> before = order();
    QVERIFY(before.contains(93));
    QList<ENUMTYPE_FORM> movable;
    for (ENUMTYPE_FORM t : before)
        if (!isSummary(t))
            movable << t;
    const int n = movable.size();
    QVERIFY(n >= 3);

    // Several moves, then Cancel: nothing changes.
    QStringList shown;
    QString title;
    m_prompter->dialog([&shown, &title](QDialog* dlg) {
        title = dlg->windowTitle();
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("listFormsWgt"));
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        list->setCurrentRow(list->count() - 1);
        dlg->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
        dlg->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
        return pressBox(dlg, QDialogButtonBox::Cancel);
    });
    const QString firstRowText = tree()->formsRow()->child(0)->text(0);
    menuCommand(QStringLiteral("actionArrange_Order_of_Tax_Forms"));
    QCOMPARE(order(), before);
    QCOMPARE(title, QStringLiteral("Arrange Order of Tax Forms"));
    QCOMPARE(shown.size(), n); // the summary form is not listed
    QCOMPARE(shown.first(), firstRowText);
    QCOMPARE(tree()->formsRow()->child(0)->text(0), firstRowText);

    // The last form moved to the top (Up on the top row does nothing), Down on the last row
    // does nothing, then Ok: the new order in the list and in the tree; the summary keeps its
    // place.
    m_prompter->dialog([n](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("listFormsWgt"));
        auto* up = dlg->findChild<QPushButton*>(QStringLiteral("btnUp"));
        auto* down = dlg->findChild<QPushButton*>(QStringLiteral("btnDown"));
        list->setCurrentRow(n - 2);
        down->click(); // now the last row
        down->click(); // stays
        for (int i = 0; i < n; ++i)
            up->click();
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    menuCommand(QStringLiteral("actionArrange_Order_of_Tax_Forms"));
    // Row n-2 went down past the last, then to the top; the summary forms keep their places.
    QList<ENUMTYPE_FORM> moved = movable;
    moved.prepend(moved.takeAt(n - 2));
    QList<ENUMTYPE_FORM> expected;
    int next = 0;
    for (ENUMTYPE_FORM t : before)
        expected << (isSummary(t) ? t : moved.at(next++));
    QCOMPARE(order(), expected);
    QCOMPARE(tree()->formsRow()->childCount(), n);
    int row = 0;
    for (const STRUCT_FORMDATA_ITEM_2004* item : me()->GetFormList()) {
        if (isSummary(item->formType))
            continue;
        QCOMPARE(static_cast<TreeItem*>(tree()->formsRow()->child(row++))->getItemData(),
                 static_cast<void*>(const_cast<STRUCT_FORMDATA_ITEM_2004*>(item)));
    }
    QCOMPARE(m_prompter->seen().size(), size_t(2));
}

// ---- Sharing ----------------------------------------------------------------------------------

void TstItemCommands::shareAndUnshareForm_data() {
    QTest::addColumn<bool>("viaTree");
    QTest::addColumn<bool>("spouseSide");
    QTest::newRow("Form context menu") << true << false;
    QTest::newRow("Forms menu") << false << false;
    QTest::newRow("Form context menu, spouse shown") << true << true;
}

void TstItemCommands::shareAndUnshareForm() {
    QFETCH(bool, viaTree);
    QFETCH(bool, spouseSide);
    openReturn(true);
    if (spouseSide) {
        view()->findChild<QComboBox*>("comboBox")->setCurrentIndex(1);
        QCOMPARE(family()->getCurIndv(), -1);
    }
    IndividualTaxData* mine = spouseSide ? spouse() : me();
    IndividualTaxData* theirs = spouseSide ? me() : spouse();
    STRUCT_FORMDATA_ITEM_2004* item = addFormDirectly(kT1135);
    QVERIFY(item);
    QVERIFY(!formItem(theirs, kT1135));

    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, rowOf(tree()->formsRow(), item),
               QStringLiteral("actionShare_Form_to_Spouse"));
    QCOMPARE(m_prompter->texts(), QStringList({kShared}));
    STRUCT_FORMDATA_ITEM_2004* twin = formItem(theirs, kT1135);
    QVERIFY(twin);
    QCOMPARE(item->sharedId, twin->id);
    QCOMPARE(twin->sharedId, item->id);
    QVERIFY(mine->GetFormList().size() > 0);
    QTreeWidgetItem* row = rowOf(tree()->formsRow(), item);
    QVERIFY(row);
    QVERIFY2(row->text(0).startsWith(QStringLiteral("S-T1135")), qPrintable(row->text(0)));

    // Shared already: cannot be shared again.
    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, row, QStringLiteral("actionShare_Form_to_Spouse"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kFormCannot));
    QCOMPARE(countOf(theirs, kT1135), 1);

    // Un-share: both links go, the twin stays in the spouse's return.
    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, row, QStringLiteral("actionUn_share_form_with_spouse"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kFormUnshared));
    QCOMPARE(item->sharedId, 0);
    QCOMPARE(twin->sharedId, 0);
    QCOMPARE(countOf(theirs, kT1135), 1);
    row = rowOf(tree()->formsRow(), item);
    QVERIFY2(row->text(0).startsWith(QStringLiteral("T1135")), qPrintable(row->text(0)));

    // Nothing shared any more: un-sharing again is silent.
    const size_t prompts = m_prompter->seen().size();
    runCommand(viaTree, row, QStringLiteral("actionUn_share_form_with_spouse"));
    QCOMPARE(m_prompter->seen().size(), prompts);

    // A form type that is not sharable.
    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, rowOf(tree()->formsRow(), formItem(mine, kT1)),
               QStringLiteral("actionShare_Form_to_Spouse"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kFormCannot));
    QCOMPARE(countOf(theirs, kT1), 1);
    QCOMPARE(formItem(mine, kT1)->sharedId, 0);
}

void TstItemCommands::shareAndUnshareSlip_data() {
    QTest::addColumn<bool>("viaTree");
    QTest::newRow("Slip context menu") << true;
    QTest::newRow("Slips/Notes menu") << false;
}

void TstItemCommands::shareAndUnshareSlip() {
    QFETCH(bool, viaTree);
    openReturn(true);
    STRUCT_SLIPDATA_ITEM_2004* t5 = family()->NewSlipData(kT5, 0, 0);
    // Interest large enough that moving half of it to the spouse changes both results.
    t5->slip->setFloat(13, 80000.0);
    view()->syncFolderView(false, true);
    const size_t spouseSlips = spouse()->GetSlipList().size();
    family()->Calculate(-1, nullptr);
    QString status;
    view()->refreshReturnStatus(status);
    const QStringList before = resultLines();
    // The slip's page is open while it is shared: its share follows at once.
    tree()->setCurrentItem(rowOf(tree()->slipsRow(), t5));
    QLineEdit* share = fieldInput(view(), fSlipSharePercent);
    QVERIFY(share);
    QCOMPARE(share->text(), QStringLiteral("100.00"));

    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, rowOf(tree()->slipsRow(), t5),
               QStringLiteral("actionShare_slip_with_spouse"));
    QCOMPARE(m_prompter->texts(), QStringList({kShared}));
    QCOMPARE(view()->currentForm(), t5->slip);
    share = fieldInput(view(), fSlipSharePercent);
    QVERIFY(share);
    QCOMPARE(share->text(), QStringLiteral("50.00"));
    QCOMPARE(spouse()->GetSlipList().size(), spouseSlips + 1);
    STRUCT_SLIPDATA_ITEM_2004* twin = slipItem(spouse(), kT5);
    QVERIFY(twin);
    QCOMPARE(t5->sharedId, twin->id);
    QCOMPARE(twin->sharedId, t5->id);
    QCOMPARE(twin->slip->getFloat(13), 80000.0);
    // Half the interest moved to the spouse: the left pane shows the new result.
    QCOMPARE(resultLines(), familyResult());
    QVERIFY2(resultLines() != before, qPrintable(resultLines().join('|')));
    QTreeWidgetItem* row = rowOf(tree()->slipsRow(), t5);
    QVERIFY(row);
    QVERIFY2(row->text(0).startsWith(QStringLiteral("S-T5")), qPrintable(row->text(0)));

    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, row, QStringLiteral("actionShare_slip_with_spouse"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kSlipCannot));
    QCOMPARE(spouse()->GetSlipList().size(), spouseSlips + 1);

    // A slip type that is not sharable.
    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, rowOf(tree()->slipsRow(), slipItem(me(), kT4)),
               QStringLiteral("actionShare_slip_with_spouse"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kSlipCannot));
    QCOMPARE(slipItem(me(), kT4)->sharedId, 0);

    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, rowOf(tree()->slipsRow(), t5),
               QStringLiteral("actionUn_share_slip_with_spouse"));
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kSlipUnshared));
    QCOMPARE(t5->sharedId, 0);
    QCOMPARE(twin->sharedId, 0);
    QCOMPARE(spouse()->GetSlipList().size(), spouseSlips + 1);
    QCOMPARE(fieldInput(view(), fSlipSharePercent)->text(),
             QString::number(dynamic_cast<CSharableSlip*>(t5->slip)->share(), 'f', 2));
    // Each copy counts whole again.
    QCOMPARE(resultLines(), familyResult());
    row = rowOf(tree()->slipsRow(), t5);
    QVERIFY2(row->text(0).startsWith(QStringLiteral("T5")), qPrintable(row->text(0)));

    const size_t prompts = m_prompter->seen().size();
    runCommand(viaTree, row, QStringLiteral("actionUn_share_slip_with_spouse"));
    QCOMPARE(m_prompter->seen().size(), prompts);
}

void TstItemCommands::sharingOutsideCoupledReturn_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("slipRow");
    QTest::addColumn<QString>("message");
    QTest::newRow("share form") << "actionShare_Form_to_Spouse" << false << kCoupledOnly;
    QTest::newRow("un-share form is silent")
        << "actionUn_share_form_with_spouse" << false << QString();
    QTest::newRow("share slip") << "actionShare_slip_with_spouse" << true << kCoupledOnly;
    QTest::newRow("un-share slip") << "actionUn_share_slip_with_spouse" << true << kCoupledOnly;
}

void TstItemCommands::sharingOutsideCoupledReturn() {
    QFETCH(QString, action);
    QFETCH(bool, slipRow);
    QFETCH(QString, message);
    openReturn(false);
    // Items with a shared id left over: still nothing to share or un-share here.
    STRUCT_FORMDATA_ITEM_2004* form = addFormDirectly(kT1135);
    form->sharedId = 555;
    STRUCT_SLIPDATA_ITEM_2004* slip = family()->NewSlipData(kT5, 0, 0);
    slip->sharedId = 556;
    view()->syncFolderView(false, true);
    const size_t forms = me()->GetFormList().size();
    if (!message.isEmpty())
        m_prompter->answer(QMessageBox::Ok);
    QVERIFY(contextCommand(
        slipRow ? rowOf(tree()->slipsRow(), slip) : rowOf(tree()->formsRow(), form), action));
    QCOMPARE(m_prompter->texts(), message.isEmpty() ? QStringList() : QStringList({message}));
    QCOMPARE(form->sharedId, 555);
    QCOMPARE(slip->sharedId, 556);
    QCOMPARE(me()->GetFormList().size(), forms);
    QVERIFY(spouse()->GetFormList().empty());
    QVERIFY(spouse()->GetSlipList().empty());
}

void TstItemCommands::commandOfOtherKindIsSilent_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("slipRow");
    QTest::newRow("share form, slip row") << "actionShare_Form_to_Spouse" << true;
    QTest::newRow("un-share form, slip row") << "actionUn_share_form_with_spouse" << true;
    QTest::newRow("share slip, form row") << "actionShare_slip_with_spouse" << false;
    QTest::newRow("un-share slip, form row") << "actionUn_share_slip_with_spouse" << false;
    QTest::newRow("share form, Result row") << "actionShare_Form_to_Spouse" << false;
}

void TstItemCommands::commandOfOtherKindIsSilent() {
    QFETCH(QString, action);
    QFETCH(bool, slipRow);
    openReturn(true);
    STRUCT_FORMDATA_ITEM_2004* form = addFormDirectly(kT1135);
    STRUCT_SLIPDATA_ITEM_2004* slip = family()->NewSlipData(kT5, 0, 0);
    view()->syncFolderView(false, true);
    QVERIFY(family()->ShareTaxFormWithSpouse(form->form, 0));
    QVERIFY(family()->ShareTaxSlipWithSpouse(slip->slip, 0));
    view()->syncFolderView(true, true);
    const int formShare = form->sharedId, slipShare = slip->sharedId;
    QTreeWidgetItem* row =
        slipRow ? rowOf(tree()->slipsRow(), slip) : rowOf(tree()->formsRow(), formItem(me(), kT1));
    if (QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("Result row")))
        row = tree()->resultRow();
    tree()->setCurrentItem(row);
    menuCommand(action);
    QCOMPARE(m_prompter->seen().size(), size_t(0));
    QCOMPARE(form->sharedId, formShare);
    QCOMPARE(slip->sharedId, slipShare);
}

// ---- Removing ---------------------------------------------------------------------------------

void TstItemCommands::removeItems_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("viaTree");
    QTest::addColumn<QString>("action");
    QTest::newRow("note, Note context menu") << 3 << true << "actionRemove_Selected_Slip";
    QTest::newRow("note, Slips/Notes menu") << 3 << false << "actionRemove_Selected_Slip";
    QTest::newRow("slip, Slip context menu") << 1 << true << "actionRemove_Selected_Slip";
    QTest::newRow("slip, Forms menu") << 1 << false << "actionRemove_Selected_Form_Schedule";
    QTest::newRow("form, Form context menu") << 0 << true << "actionRemove_Selected_Form_Schedule";
    QTest::newRow("form, Slips/Notes menu") << 0 << false << "actionRemove_Selected_Slip";
}

void TstItemCommands::removeItems() {
    QFETCH(int, kind);
    QFETCH(bool, viaTree);
    QFETCH(QString, action);
    openReturn(false);
    STRUCT_NOTEDATA_ITEM_2004* note = family()->NewNoteData(0);
    note->note->setText(TaxData_TaxNote::fTitle, "Call back in May");
    STRUCT_FORMDATA_ITEM_2004* sch9 = addFormDirectly(kSch9);
    STRUCT_SLIPDATA_ITEM_2004* t4 = slipItem(me(), kT4);
    // A slip with income, so that its removal changes the result.
    t4->slip->setFloat(14, 50000.0);
    family()->Calculate(-1, nullptr);
    view()->syncFolderView(true, true);
    tree()->SyncFromNoteData();
    QString ignored;
    view()->refreshReturnStatus(ignored);
    QTreeWidgetItem* category = kind == 3   ? tree()->notesRow()
                                : kind == 1 ? tree()->slipsRow()
                                            : tree()->formsRow();
    void* record = kind == 3   ? static_cast<void*>(note)
                   : kind == 1 ? static_cast<void*>(t4)
                               : static_cast<void*>(sch9);
    CTaxData_Form* object = kind == 3   ? static_cast<CTaxData_Form*>(note->note)
                            : kind == 1 ? t4->slip
                                        : sch9->form;
    QTreeWidgetItem* row = rowOf(category, record);
    QVERIFY(row);
    tree()->setCurrentItem(row);
    QCOMPARE(view()->currentForm(), object);
    QVERIFY(tabs()->count() > 0);
    const int rows = category->childCount();
    const QString statusBefore = m_w->findChild<QLabel*>(QStringLiteral("statusLabel3"))->text();

    const QString name = row->text(0);
    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, row, action);
    // One question, Cancel the answer Return gives.
    QCOMPARE(m_prompter->texts(), QStringList{removeQuestion(name)});
    QCOMPARE(m_prompter->seen().back().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(m_prompter->seen().back().defaultButton, QMessageBox::Cancel);
    QCOMPARE(category->childCount(), rows - 1);
    QVERIFY(!rowOf(category, record));
    QVERIFY(view()->currentForm() != object);
    // The group the item was in is shown: the forms' and slips' help page; notes have none.
    QCOMPARE(tree()->currentItem(), category);
    QCOMPARE(tabs()->count(), kind == 3 ? 0 : 1);
    if (kind != 3)
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Quick Help"));
    if (kind == 3)
        QVERIFY(me()->GetNoteList().empty());
    else if (kind == 1)
        QVERIFY(!slipItem(me(), kT4));
    else
        QVERIFY(!formItem(me(), kSch9));
    // Every remaining row stands for an item of the person, and the status follows the
    // recalculated return.
    for (int i = 0; i < tree()->formsRow()->childCount(); ++i) {
        void* d = static_cast<TreeItem*>(tree()->formsRow()->child(i))->getItemData();
        QVERIFY(std::find(me()->GetFormList().begin(), me()->GetFormList().end(), d) !=
                me()->GetFormList().end());
    }
    QCOMPARE(tree()->slipsRow()->childCount(), int(me()->GetSlipList().size()));
    const QString status = m_w->findChild<QLabel*>(QStringLiteral("statusLabel3"))->text();
    QCOMPARE(status, family()->GetReturnStatusString(0).toQString());
    if (kind == 1)
        QVERIFY2(status != statusBefore, qPrintable(status));
    // The view keeps no pointer to the removed item: what it would show again is listed.
    CTaxData_Form* kept = view()->currentForm();
    bool listed = kept == nullptr;
    for (const STRUCT_FORMDATA_ITEM_2004* f : me()->GetFormList())
        listed = listed || f->form == kept;
    for (const STRUCT_SLIPDATA_ITEM_2004* s : me()->GetSlipList())
        listed = listed || s->slip == kept;
    for (const STRUCT_NOTEDATA_ITEM_2004* n : me()->GetNoteList())
        listed = listed || n->note == kept;
    QVERIFY(listed);
    view()->changeFontSize(14);
}

void TstItemCommands::removeCancelledKeepsTheItem_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("note") << 3;
    QTest::newRow("slip") << 1;
    QTest::newRow("form") << 0;
}

void TstItemCommands::removeCancelledKeepsTheItem() {
    QFETCH(int, kind);
    openReturn(false);
    STRUCT_NOTEDATA_ITEM_2004* note = family()->NewNoteData(0);
    STRUCT_FORMDATA_ITEM_2004* sch9 = addFormDirectly(kSch9);
    tree()->SyncFromNoteData();
    QTreeWidgetItem* category = kind == 3   ? tree()->notesRow()
                                : kind == 1 ? tree()->slipsRow()
                                            : tree()->formsRow();
    void* record = kind == 3   ? static_cast<void*>(note)
                   : kind == 1 ? static_cast<void*>(slipItem(me(), kT4))
                               : static_cast<void*>(sch9);
    QTreeWidgetItem* row = rowOf(category, record);
    QVERIFY(row);
    tree()->setCurrentItem(row);
    CTaxData_Form* shown = view()->currentForm();
    const int tabCount = tabs()->count();
    const int rows = category->childCount();
    const bool changed = view()->isChanged();

    m_prompter->answer(QMessageBox::Cancel);
    runCommand(true, row,
               kind == 0 ? QStringLiteral("actionRemove_Selected_Form_Schedule")
                         : QStringLiteral("actionRemove_Selected_Slip"));
    QCOMPARE(m_prompter->texts(), QStringList{removeQuestion(row->text(0))});
    QCOMPARE(category->childCount(), rows);
    QCOMPARE(rowOf(category, record), row);
    QCOMPARE(tree()->currentItem(), row);
    QCOMPARE(view()->currentForm(), shown);
    QCOMPARE(tabs()->count(), tabCount);
    QCOMPARE(view()->isChanged(), changed);
    QCOMPARE(me()->GetNoteList().size(), size_t(1));
    QVERIFY(slipItem(me(), kT4));
    QVERIFY(formItem(me(), kSch9));
}

void TstItemCommands::removalGuard_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("viaTree");
    QTest::newRow("the T1, mandatory") << int(kT1) << true;
    QTest::newRow("Schedule 8, needed by a T4") << int(kSch8) << false;
    QTest::newRow("Schedule 9, mandatory flag set") << int(kSch9) << true;
}

void TstItemCommands::removalGuard() {
    QFETCH(int, form);
    QFETCH(bool, viaTree);
    openReturn(false);
    STRUCT_SLIPDATA_ITEM_2004* t4 = slipItem(me(), kT4);
    t4->slip->setFloat(14, 50000.0);
    t4->slip->setFloat(16, 2800.0);
    addFormDirectly(kSch9)->form->setMandatory(true);
    family()->Calculate(-1, nullptr);
    view()->syncFolderView(true, false);
    STRUCT_FORMDATA_ITEM_2004* item = formItem(me(), ENUMTYPE_FORM(form));
    QVERIFY(item);
    const size_t forms = me()->GetFormList().size();
    const int rows = tree()->formsRow()->childCount();
    QTreeWidgetItem* row = rowOf(tree()->formsRow(), item);

    m_prompter->answer(QMessageBox::Ok);
    runCommand(viaTree, row, QStringLiteral("actionRemove_Selected_Form_Schedule"));
    QCOMPARE(m_prompter->texts(), QStringList({kNotRemovable}));
    QCOMPARE(formItem(me(), ENUMTYPE_FORM(form)), item);
    QCOMPARE(me()->GetFormList().size(), forms);
    QCOMPARE(tree()->formsRow()->childCount(), rows);
    QCOMPARE(tree()->currentItem(), rowOf(tree()->formsRow(), item));
    QCOMPARE(view()->currentForm(), item->form);
}

void TstItemCommands::removeSharedAsksFirst_data() {
    QTest::addColumn<bool>("slip");
    QTest::addColumn<bool>("yes");
    QTest::newRow("form, yes") << false << true;
    QTest::newRow("form, no") << false << false;
    QTest::newRow("slip, yes") << true << true;
    QTest::newRow("slip, no") << true << false;
}

void TstItemCommands::removeSharedAsksFirst() {
    QFETCH(bool, slip);
    QFETCH(bool, yes);
    openReturn(true);
    STRUCT_FORMDATA_ITEM_2004* form = addFormDirectly(kT1135);
    STRUCT_SLIPDATA_ITEM_2004* t5 = family()->NewSlipData(kT5, 0, 0);
    QVERIFY(family()->ShareTaxFormWithSpouse(form->form, 0));
    QVERIFY(family()->ShareTaxSlipWithSpouse(t5->slip, 0));
    view()->syncFolderView(true, true);
    STRUCT_FORMDATA_ITEM_2004* formTwin = formItem(spouse(), kT1135);
    STRUCT_SLIPDATA_ITEM_2004* slipTwin = slipItem(spouse(), kT5);
    QVERIFY(formTwin && slipTwin);

    m_prompter->answer(yes ? QMessageBox::Yes : QMessageBox::No);
    QTreeWidgetItem* row = slip ? rowOf(tree()->slipsRow(), t5) : rowOf(tree()->formsRow(), form);
    QVERIFY(contextCommand(row, slip ? QStringLiteral("actionRemove_Selected_Slip")
                                     : QStringLiteral("actionRemove_Selected_Form_Schedule")));
    QCOMPARE(m_prompter->texts(), QStringList({slip ? kRemoveSharedSlip : kRemoveSharedForm}));
    if (yes) {
        QVERIFY(slip ? !slipItem(me(), kT5) : !formItem(me(), kT1135));
        // The spouse keeps the twin, no longer linked.
        QCOMPARE(slip ? slipTwin->sharedId : formTwin->sharedId, 0);
        QCOMPARE(slip ? slipItem(spouse(), kT5) : nullptr, slip ? slipTwin : nullptr);
        QCOMPARE(slip ? nullptr : formItem(spouse(), kT1135), slip ? nullptr : formTwin);
    } else {
        QCOMPARE(slipItem(me(), kT5), t5);
        QCOMPARE(formItem(me(), kT1135), form);
        QCOMPARE(t5->sharedId, slipTwin->id);
        QCOMPARE(form->sharedId, formTwin->id);
        QCOMPARE(slipTwin->sharedId, t5->id);
        QCOMPARE(formTwin->sharedId, form->id);
        QCOMPARE(tree()->currentItem(), row);
    }
}

void TstItemCommands::removeOnOtherRowsDoesNothing_data() {
    QTest::addColumn<QString>("row");
    QTest::newRow("Start") << "start";
    QTest::newRow("Result") << "result";
    QTest::newRow("an interview") << "interview";
    QTest::newRow("Tax Forms") << "forms";
    QTest::newRow("nothing selected") << "none";
}

void TstItemCommands::removeOnOtherRowsDoesNothing() {
    QFETCH(QString, row);
    openReturn(false);
    QTreeWidgetItem* target = row == "start"       ? tree()->startRow()
                              : row == "result"    ? tree()->resultRow()
                              : row == "interview" ? tree()->wizardRow()->child(0)
                              : row == "forms"     ? tree()->formsRow()
                                                   : nullptr;
    if (row == "interview")
        QVERIFY(target);
    if (target) {
        tree()->setCurrentItem(target);
    } else {
        tree()->clearSelection();
    }
    const size_t forms = me()->GetFormList().size();
    const size_t slips = me()->GetSlipList().size();
    const int rows = tree()->formsRow()->childCount() + tree()->slipsRow()->childCount();
    CalcTrace::setEnabled(true);
    CalcTrace::clear();
    view()->removeSelected();
    QCOMPARE(calculations(), 0);
    menuCommand(QStringLiteral("actionRemove_Selected_Form_Schedule"));
    menuCommand(QStringLiteral("actionRemove_Selected_Slip"));
    QCOMPARE(m_prompter->seen().size(), size_t(0));
    QCOMPARE(me()->GetFormList().size(), forms);
    QCOMPARE(me()->GetSlipList().size(), slips);
    QCOMPARE(tree()->formsRow()->childCount() + tree()->slipsRow()->childCount(), rows);
}

// ---- Recalculation ----------------------------------------------------------------------------

// The command as the main window calls it, after the page was stored: how many times it
// recalculates the family.
void TstItemCommands::calculationsPerCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("expected");
    QTest::newRow("add a slip") << "addSlip" << 0;
    QTest::newRow("add a note") << "addNote" << 0;
    QTest::newRow("add a form") << "addForm" << 1;
    QTest::newRow("arrange forms") << "arrange" << 0;
    QTest::newRow("share a form") << "shareForm" << 1;
    QTest::newRow("share a slip") << "shareSlip" << 1;
    QTest::newRow("un-share a slip") << "unshareSlip" << 1;
    QTest::newRow("remove a note") << "removeNote" << 1;
    QTest::newRow("removal refused") << "removeT1" << 0;
}

void TstItemCommands::calculationsPerCommand() {
    QFETCH(QString, command);
    QFETCH(int, expected);
    openReturn(true);
    STRUCT_FORMDATA_ITEM_2004* t1135 = addFormDirectly(kT1135);
    STRUCT_SLIPDATA_ITEM_2004* t5 = family()->NewSlipData(kT5, 0, 0);
    family()->NewNoteData(0);
    view()->syncFolderView(true, true);
    tree()->SyncFromNoteData();
    if (command == "unshareSlip")
        QVERIFY(family()->ShareTaxSlipWithSpouse(t5->slip, 0));
    view()->syncFolderView(true, true);

    CalcTrace::setEnabled(true);
    CalcTrace::clear();
    if (command == "addSlip") {
        view()->addTaxSlip(kT5);
    } else if (command == "addNote") {
        view()->addTaxNote();
    } else if (command == "addForm") {
        m_prompter->dialog(press(QStringLiteral("btnAddSch9")));
        view()->addTaxForm();
    } else if (command == "arrange") {
        m_prompter->dialog([](QDialog* dlg) { return pressBox(dlg, QDialogButtonBox::Ok); });
        QCOMPARE(view()->changeFormsOrder(), 0);
    } else if (command == "shareForm") {
        tree()->setCurrentItem(rowOf(tree()->formsRow(), t1135));
        CalcTrace::clear();
        m_prompter->answer(QMessageBox::Ok);
        QCOMPARE(view()->shareSelectedForm(), 0);
    } else if (command == "shareSlip" || command == "unshareSlip") {
        tree()->setCurrentItem(rowOf(tree()->slipsRow(), t5));
        CalcTrace::clear();
        m_prompter->answer(QMessageBox::Ok);
        QCOMPARE(command == "shareSlip" ? view()->shareSelectedSlip()
                                        : view()->unshareSelectedSlip(),
                 0);
    } else if (command == "removeNote") {
        tree()->setCurrentItem(tree()->notesRow()->child(0));
        CalcTrace::clear();
        m_prompter->answer(QMessageBox::Ok);
        view()->removeSelected();
    } else if (command == "removeT1") {
        tree()->setCurrentItem(rowOf(tree()->formsRow(), formItem(me(), kT1)));
        CalcTrace::clear();
        m_prompter->answer(QMessageBox::Ok);
        view()->removeSelected();
    }
    QCOMPARE(calculations(), expected);
}

VARNOOK_TEST_MAIN(TstItemCommands)
#include "tst_itemcommands.moc"

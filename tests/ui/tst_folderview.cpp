#include "cfamilytaxdata.h"
#include "ctaxdata_form.h"
#include "folderview.h"
#include "formcatalogue.h"
#include "individualtaxdata.h"
#include "interviews.h"
#include "mainwindow.h"
#include "testapp.h"
#include "uifixture.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace uifixture;

namespace {

QStringList childTexts(QTreeWidgetItem* category) {
    QStringList out;
    for (int i = 0; i < category->childCount(); ++i)
        out << category->child(i)->text(0);
    return out;
}

std::vector<QTreeWidgetItem*> childRows(QTreeWidgetItem* category) {
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0; i < category->childCount(); ++i)
        out.push_back(category->child(i));
    return out;
}

// The form rows a person's list calls for: every item but the summary class.
QStringList expectedFormTexts(IndividualTaxData* person, bool coupled) {
    QStringList out;
    for (STRUCT_FORMDATA_ITEM_2004* item : person->GetFormList()) {
        if (item->formType == 93 || item->formType == 159 || item->formType == 165)
            continue;
        CString text;
        formDisplayName(coupled, item, text);
        out << text.toQString();
    }
    return out;
}

} // namespace

// The form tree on real returns: rows per item, reuse on rebuild, texts, selection and removal.
class TstFolderView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void populateListsCurrentPerson();
    void rebuildReusesRowsInPlace();
    void sharedMarkOnlyWhenCoupled();
    void autoFilledSlipText();
    void selectedData_data();
    void selectedData();
    void showItemFallsBackToFirstForm();
    void removeSelected();
    void contextMenus();

private:
    std::unique_ptr<CFamilyTaxData> m_family;
    std::unique_ptr<FolderView> m_tree;
};

void TstFolderView::init() {
    m_family.reset(newFamily(true));
    m_family->setCurIndv(-2);
    m_tree.reset(new FolderView);
}

void TstFolderView::cleanup() {
    m_tree.reset();
    m_family.reset();
}

void TstFolderView::populateListsCurrentPerson() {
    // The person's first note and one interview row each; the T4 under Tax Slips.
    m_family->NewNoteData(7)->note->setText(TaxData_TaxNote::fTitle, "Call the client");
    m_tree->populate(m_family.get());
    QCOMPARE(m_tree->topLevelItemCount(), 6);
    QStringList top;
    for (int i = 0; i < 6; ++i)
        top << m_tree->topLevelItem(i)->text(0);
    QCOMPARE(top, QStringList({"Start", "Tax Slips", "Express Wizard", "Tax Notes", "Tax Forms",
                               "Result"}));
    QCOMPARE(m_tree->slipsRow()->toolTip(0), QStringLiteral("Right click to add more tax slips"));
    for (TreeItem* row :
         {m_tree->slipsRow(), m_tree->wizardRow(), m_tree->notesRow(), m_tree->formsRow()})
        QVERIFY(row->isExpanded());
    QCOMPARE(m_tree->columnCount(), 1);
    QCOMPARE(m_tree->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(m_tree->selectionMode(), QAbstractItemView::SingleSelection);

    IndividualTaxData* person = m_family->getCurIndvTaxData();
    QVERIFY(person->HasForm(93));
    QCOMPARE(childTexts(m_tree->formsRow()), expectedFormTexts(person, true));
    QCOMPARE(childTexts(m_tree->slipsRow()),
             QStringList({"T4 - Statement of Remuneration Paid - Maple Works"}));
    QCOMPARE(
        childTexts(m_tree->notesRow()),
        QStringList(
            {m_family->getCurIndvTaxData()->GetNoteData(7, false)->getDescription().toQString()}));
    QStringList wizards;
    for (STRUCT_WIZDATA_ITEM_2004* w : person->GetWizList())
        wizards << QString::fromUtf8(getTaxWizardInfo(w->wizType)->name);
    QCOMPARE(childTexts(m_tree->wizardRow()), wizards);

    // The spouse, after the rows are emptied and listed again.
    m_family->setCurIndv(-1);
    m_tree->clearSlipData();
    m_tree->clearFormData();
    m_tree->clearNoteData();
    m_tree->SyncFromReturnData();
    QCOMPARE(childTexts(m_tree->formsRow()),
             expectedFormTexts(m_family->getCurIndvTaxData(), true));
    QCOMPARE(m_tree->notesRow()->childCount(), 0);
}

void TstFolderView::rebuildReusesRowsInPlace() {
    m_tree->populate(m_family.get());
    IndividualTaxData* person = m_family->getCurIndvTaxData();
    const std::vector<QTreeWidgetItem*> before = childRows(m_tree->formsRow());
    QVERIFY(before.size() >= 3);
    m_tree->setCurrentItem(before[1]);

    // A form put in the middle of the list: rows keep their places, later rows take the next
    // items, and one row is appended.
    STRUCT_FORMDATA_ITEM_2004* added = person->NewFormDataItem(7, 0, false, 0, true);
    QVERIFY(added);
    auto& forms = person->GetFormList();
    forms.insert(std::next(forms.begin(), 2), added);
    m_tree->SyncFromFormData();
    std::vector<QTreeWidgetItem*> after = childRows(m_tree->formsRow());
    QCOMPARE(after.size(), before.size() + 1);
    for (size_t i = 0; i < before.size(); ++i)
        QCOMPARE(after[i], before[i]);
    QCOMPARE(childTexts(m_tree->formsRow()), expectedFormTexts(person, true));
    QCOMPARE(m_tree->currentItem(), before[1]);

    // Removed again: the last row goes, the others take the remaining items in order.
    person->RemoveFormData(added->form, true);
    m_tree->SyncFromFormData();
    after = childRows(m_tree->formsRow());
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        QCOMPARE(after[i], before[i]);
    QCOMPARE(childTexts(m_tree->formsRow()), expectedFormTexts(person, true));

    // Renewing texts only: a changed description shows without a rebuild.
    STRUCT_FORMDATA_ITEM_2004* business = m_family->NewFormDataItem(125, 0, true, 0, true);
    m_tree->SyncFromFormData();
    business->form->setText(3, "Bakery");
    m_tree->SyncFormsName();
    CString expected;
    formDisplayName(true, business, expected);
    QCOMPARE(m_tree->formsRow()->child(m_tree->formsRow()->childCount() - 1)->text(0),
             expected.toQString());
    QVERIFY(expected.toQString().contains("Bakery"));
}

void TstFolderView::sharedMarkOnlyWhenCoupled() {
    STRUCT_SLIPDATA_ITEM_2004* t5 = m_family->NewSlipData(8, 0, 0);
    t5->slip->setText(1000, "North Bank");
    QVERIFY(m_family->ShareTaxSlipWithSpouse(t5->slip, 0));
    m_tree->populate(m_family.get());
    QCOMPARE(childTexts(m_tree->slipsRow()).last(),
             QStringLiteral("S-T5 - Statement of Investment Income - North Bank"));

    // Not coupled: a shared id alone gives no mark.
    std::unique_ptr<CFamilyTaxData> single(newFamily(false));
    STRUCT_SLIPDATA_ITEM_2004* slip = single->NewSlipData(8, 0, 0);
    slip->sharedId = 250;
    FolderView tree;
    tree.populate(single.get());
    for (const QString& text : childTexts(tree.slipsRow()))
        QVERIFY2(!text.startsWith("S-"), qPrintable(text));
    for (const QString& text : childTexts(tree.formsRow()))
        QVERIFY2(!text.startsWith("S-"), qPrintable(text));
}

void TstFolderView::autoFilledSlipText() {
    STRUCT_SLIPDATA_ITEM_2004* t4a = m_family->NewSlipData(2, 0, 0);
    t4a->slip->setAutoFilled(true);
    CString text;
    slipDisplayName(true, t4a, text);
    QCOMPARE(text.toQString(),
             QString::fromUtf8(getSlipInfo(2)->name) + QStringLiteral(" -  by Auto-Fill"));
    t4a->slip->setText(1000, "Crown Pension");
    text = CString();
    slipDisplayName(true, t4a, text);
    QCOMPARE(text.toQString(), QString::fromUtf8(getSlipInfo(2)->name) +
                                   QStringLiteral(" - Crown Pension by Auto-Fill"));
    // The caller's text is kept unless the mark replaces it.
    text = "x";
    slipDisplayName(false, t4a, text);
    QVERIFY(text.toQString().startsWith("xT4A"));
}

void TstFolderView::selectedData_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("kind");
    QTest::newRow("nothing") << "" << -1;
    QTest::newRow("Start") << "Start" << -1;
    QTest::newRow("Result") << "Result" << -1;
    QTest::newRow("Tax Forms") << "Tax Forms" << -1;
    QTest::newRow("interview") << "interview" << -1;
    QTest::newRow("form") << "form" << 0;
    QTest::newRow("slip") << "slip" << 1;
    QTest::newRow("note") << "note" << 3;
}

void TstFolderView::selectedData() {
    QFETCH(QString, row);
    QFETCH(int, kind);
    STRUCT_NOTEDATA_ITEM_2004* note = m_family->NewNoteData(31);
    m_tree->populate(m_family.get());
    QTreeWidgetItem* item = nullptr;
    if (row == "Start")
        item = m_tree->startRow();
    else if (row == "Result")
        item = m_tree->resultRow();
    else if (row == "Tax Forms")
        item = m_tree->formsRow();
    else if (row == "interview")
        item = m_tree->wizardRow()->child(0);
    else if (row == "form")
        item = m_tree->formsRow()->child(0);
    else if (row == "slip")
        item = m_tree->slipsRow()->child(0);
    else if (row == "note")
        item = m_tree->notesRow()->child(0);
    if (item)
        m_tree->setCurrentItem(item);
    int k = 99, type = 99, id = 99;
    void* data = m_tree->getSelectedData(k, type, id);
    QCOMPARE(k, kind);
    IndividualTaxData* person = m_family->getCurIndvTaxData();
    switch (kind) {
    case -1:
        QVERIFY(!data);
        QCOMPARE(type, 0);
        QCOMPARE(id, 0);
        break;
    case 0: {
        auto* form = static_cast<STRUCT_FORMDATA_ITEM_2004*>(data);
        QCOMPARE(form->formType, 1u);
        QCOMPARE(type, 1);
        QCOMPARE(id, person->GetFormID(form->form));
        break;
    }
    case 1: {
        auto* slip = static_cast<STRUCT_SLIPDATA_ITEM_2004*>(data);
        QCOMPARE(type, 1);
        QCOMPARE(id, slip->id);
        break;
    }
    case 3:
        QCOMPARE(data, static_cast<void*>(note));
        QCOMPARE(type, 0);
        QCOMPARE(id, 31);
        break;
    }
}

void TstFolderView::showItemFallsBackToFirstForm() {
    STRUCT_NOTEDATA_ITEM_2004* note = m_family->NewNoteData(40);
    m_tree->populate(m_family.get());
    m_tree->ShowItem(3, 40);
    QCOMPARE(static_cast<TreeItem*>(m_tree->currentItem())->getItemData(),
             static_cast<void*>(note));
    const int slipId = m_family->getCurIndvTaxData()->GetSlipList().front()->id;
    m_tree->ShowItem(1, slipId);
    QCOMPARE(m_tree->currentItem()->parent(), static_cast<QTreeWidgetItem*>(m_tree->slipsRow()));
    // A slip id that does not exist, and a kind of no row: the first form row.
    m_tree->ShowItem(1, 4242);
    QCOMPARE(m_tree->currentItem(), m_tree->formsRow()->child(0));
    m_tree->setCurrentItem(m_tree->startRow());
    m_tree->ShowItem(-1, 0);
    QCOMPARE(m_tree->currentItem(), m_tree->formsRow()->child(0));
    QVERIFY(m_tree->currentItem()->isSelected());
}

void TstFolderView::removeSelected() {
    m_tree->populate(m_family.get());
    QVERIFY(!m_tree->removeSelected());
    m_tree->setCurrentItem(m_tree->formsRow());
    QVERIFY(!m_tree->removeSelected());
    m_tree->setCurrentItem(m_tree->wizardRow()->child(0));
    QVERIFY(!m_tree->removeSelected());
    const int forms = m_tree->formsRow()->childCount();
    const int items = m_family->GetCountOfForm(0);
    m_tree->setCurrentItem(m_tree->formsRow()->child(1));
    QVERIFY(m_tree->removeSelected());
    QCOMPARE(m_tree->formsRow()->childCount(), forms - 1);
    // The return itself is not touched.
    QCOMPARE(m_family->GetCountOfForm(0), items);
}

void TstFolderView::contextMenus() {
    MainWindow* w = MainWindow::getInstance(nullptr);
    QVERIFY(w);
    m_family->NewNoteData(5);
    m_tree->populate(m_family.get());
    m_tree->show();
    // Rows without a menu.
    for (TreeItem* row : {m_tree->startRow(), m_tree->resultRow(), m_tree->wizardRow()}) {
        m_tree->setCurrentItem(row);
        m_tree->ShowContextMenu(QPoint(5, 5));
        QVERIFY(!m_tree->findChild<QMenu*>());
    }
    struct Case {
        QTreeWidgetItem* row;
        QString title;
        QStringList first;
    };
    const Case cases[] = {
        {m_tree->notesRow()->child(0), "Note menu", {"actionRemove_Selected_Slip"}},
        {m_tree->notesRow(), "Note menu", {"actionAdd_a_tax_note"}},
        {m_tree->formsRow(), "Forms menu", {"actionAdd_a_Tax_Form"}},
        {m_tree->slipsRow()->child(0), "Slip menu", {"actionRemove_Selected_Slip"}},
    };
    for (const Case& c : cases) {
        m_tree->setCurrentItem(c.row);
        QString title;
        QStringList names;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            title = menu->title();
            for (QAction* a : menu->actions())
                names << a->objectName();
            menu->close();
        });
        m_tree->ShowContextMenu(QPoint(5, 5));
        QCOMPARE(title, c.title);
        QCOMPARE(names.mid(0, c.first.size()), c.first);
    }
    delete w;
}

VARNOOK_TEST_MAIN(TstFolderView)
#include "tst_folderview.moc"

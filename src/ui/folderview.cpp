#include "folderview.h"

#include "cfamilytaxdata.h"
#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "individualtaxdata.h"
#include "interviews.h"
#include "mainwindow.h"
#include "taxdataitems.h"

#include <QMenu>

namespace {

// Types of the summary class that have no row of their own.
bool hasNoFormRow(ENUMTYPE_FORM type) {
    return FormType::isSummary(type);
}

CString noteText(const STRUCT_NOTEDATA_ITEM_2004* item) {
    return item && item->note ? item->note->getDescription() : CString();
}

} // namespace

void slipDisplayName(bool showShared, STRUCT_SLIPDATA_ITEM_2004* item, CString& text) {
    if (!item)
        return;
    CString description = item->slip ? item->slip->getDescription() : CString();
    if (item->slip && item->slip->isAutoFilled())
        description += " by Auto-Fill";
    if (showShared && item->sharedId > 0)
        text = "S-";
    const SLIP_INFO* info = getSlipInfo(item->slipType);
    if (info)
        text += info->name;
    if (!description.IsEmpty()) {
        text += " - ";
        text += description;
    }
}

// Reusing visitors: each listed item takes the next existing row, or a new one at the end;
// rows left over from a longer list are taken out at the end.
namespace {
class ReusedRows {
public:
    void begin(TreeItem& group) {
        m_group = &group;
        m_cursor = group.childCount() > 0 ? static_cast<TreeItem*>(group.child(0)) : nullptr;
    }
    // The next item's row gets the text, then fill(row); a new row joins the group after both.
    template <class Row, class Fill> void put(FolderView* tree, const QString& text, Fill fill) {
        if (m_cursor) {
            m_cursor->setText(0, text);
            fill(static_cast<Row*>(m_cursor));
            m_cursor = tree->nextSibling(m_cursor);
        } else {
            auto* row = new Row;
            row->setText(0, text);
            fill(row);
            m_group->addChild(row);
        }
    }
    void end(FolderView* tree) {
        if (m_cursor)
            tree->removeItemAndRest(m_group, m_cursor);
        m_cursor = nullptr;
    }

private:
    TreeItem* m_group = nullptr;
    TreeItem* m_cursor = nullptr;
};
} // namespace

class CPopFormObj : public CEnumTaxFormObj {
public:
    explicit CPopFormObj(bool showShared) : m_showShared(showShared) {}
    bool doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) override {
        if (hasNoFormRow(item->formType))
            return true;
        CString text;
        formDisplayName(m_showShared, item, text);
        m_rows.put<TreeItemForm>(static_cast<FolderView*>(context), text.toQString(),
                                 [item](TreeItemForm* row) { row->setData_FormInfo(item); });
        return true;
    }
    bool begin(void* context) override {
        m_rows.begin(static_cast<FolderView*>(context)->m_forms);
        return true;
    }
    bool end(void* context) override {
        m_rows.end(static_cast<FolderView*>(context));
        return true;
    }

private:
    bool m_showShared;
    ReusedRows m_rows;
};

class CPopSlipObj : public CEnumTaxSlipObj {
public:
    explicit CPopSlipObj(bool showShared) : m_showShared(showShared) {}
    bool doWork(STRUCT_SLIPDATA_ITEM_2004* item, void* context) override {
        CString text;
        slipDisplayName(m_showShared, item, text);
        m_rows.put<TreeItem>(static_cast<FolderView*>(context), text.toQString(),
                             [item](TreeItem* row) { row->setItemData(item); });
        return true;
    }
    bool begin(void* context) override {
        m_rows.begin(static_cast<FolderView*>(context)->m_slips);
        return true;
    }
    bool end(void* context) override {
        m_rows.end(static_cast<FolderView*>(context));
        return true;
    }

private:
    bool m_showShared;
    ReusedRows m_rows;
};

class CPopNoteObj : public CEnumTaxNoteObj {
public:
    bool doWork(STRUCT_NOTEDATA_ITEM_2004* item, void* context) override {
        auto* tree = static_cast<FolderView*>(context);
        auto* row = new TreeItem;
        row->setText(0, noteText(item).toQString());
        row->setItemData(item);
        tree->m_notes.addChild(row);
        return true;
    }
};

class CPopWizObj : public CEnumTaxWizardObj {
public:
    bool doWork(STRUCT_WIZDATA_ITEM_2004* item, void* context) override {
        auto* tree = static_cast<FolderView*>(context);
        auto* row = new TreeItem;
        const TAXWIZARD_INFO* info = getTaxWizardInfo(item->wizType);
        row->setText(0, info ? QString::fromUtf8(info->name) : QString());
        row->setItemData(item);
        tree->m_wizard.addChild(row);
        return true;
    }
};

FolderView::FolderView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QWidget::customContextMenuRequested, this, &FolderView::ShowContextMenu);
}

void FolderView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
}

bool FolderView::isCoupled() const {
    return m_family && m_family->IsCoupledReturn();
}

void FolderView::populate(CFamilyTaxData* family) {
    m_family = family;
    if (!family)
        return;
    m_start.setText(0, tr("Start"));
    m_slips.setText(0, tr("Tax Slips"));
    m_slips.setToolTip(0, tr("Right click to add more tax slips"));
    m_wizard.setText(0, tr("Express Wizard"));
    m_notes.setText(0, tr("Tax Notes"));
    m_forms.setText(0, tr("Tax Forms"));
    m_result.setText(0, tr("Result"));
    for (TreeItem* row : {&m_start, &m_slips, &m_wizard, &m_notes, &m_forms, &m_result}) {
        if (indexOfTopLevelItem(row) < 0)
            addTopLevelItem(row);
    }
    SyncFromReturnData();
    m_slips.setExpanded(true);
    m_wizard.setExpanded(true);
    m_notes.setExpanded(true);
    m_forms.setExpanded(true);
}

void FolderView::SyncFromReturnData() {
    SyncFromNoteData();
    SyncFromWizData();
    SyncFromFormData();
    SyncFromSlipData();
}

void FolderView::SyncFromFormData() {
    IndividualTaxData* person = m_family ? m_family->getCurIndvTaxData() : nullptr;
    if (!person)
        return;
    CPopFormObj visitor(isCoupled());
    person->EnumTaxForms(&visitor, this);
}

void FolderView::SyncFromSlipData() {
    IndividualTaxData* person = m_family ? m_family->getCurIndvTaxData() : nullptr;
    if (!person)
        return;
    CPopSlipObj visitor(isCoupled());
    person->EnumTaxSlips(&visitor, this);
}

void FolderView::SyncFromNoteData() {
    clearNoteData();
    IndividualTaxData* person = m_family ? m_family->getCurIndvTaxData() : nullptr;
    if (!person)
        return;
    CPopNoteObj visitor;
    person->EnumTaxNotes(&visitor, this);
}

void FolderView::SyncFromWizData() {
    cleanData(m_wizard);
    IndividualTaxData* person = m_family ? m_family->getCurIndvTaxData() : nullptr;
    if (!person)
        return;
    CPopWizObj visitor;
    person->EnumTaxWizards(&visitor, this);
}

void FolderView::SyncFormsName() {
    const bool coupled = isCoupled();
    for (int i = 0; i < m_forms.childCount(); ++i) {
        auto* row = static_cast<TreeItemForm*>(m_forms.child(i));
        CString text;
        formDisplayName(coupled, row->getData_FormInfo(), text);
        row->setText(0, text.toQString());
    }
}

void FolderView::SyncSlipsNotesName() {
    const bool coupled = isCoupled();
    for (int i = 0; i < m_slips.childCount(); ++i) {
        auto* row = static_cast<TreeItem*>(m_slips.child(i));
        CString text;
        slipDisplayName(coupled, static_cast<STRUCT_SLIPDATA_ITEM_2004*>(row->getItemData()), text);
        row->setText(0, text.toQString());
    }
    for (int i = 0; i < m_notes.childCount(); ++i) {
        auto* row = static_cast<TreeItem*>(m_notes.child(i));
        row->setText(
            0, noteText(static_cast<STRUCT_NOTEDATA_ITEM_2004*>(row->getItemData())).toQString());
    }
}

void FolderView::clearFormData() {
    cleanData(m_forms);
}
void FolderView::clearSlipData() {
    cleanData(m_slips);
}
void FolderView::clearNoteData() {
    cleanData(m_notes);
}

void FolderView::cleanData(TreeItem& parent) {
    // Rows taken out are not used again.
    while (parent.childCount() > 0)
        delete parent.takeChild(parent.childCount() - 1);
}

TreeItem* FolderView::getSelected() const {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : static_cast<TreeItem*>(rows.first());
}

void* FolderView::getSelectedData(int& kind, int& type, int& id) const {
    kind = -1;
    type = 0;
    id = 0;
    TreeItem* row = getSelected();
    if (!row)
        return nullptr;
    QTreeWidgetItem* parent = row->parent();
    if (parent == &m_forms) {
        auto* item = static_cast<STRUCT_FORMDATA_ITEM_2004*>(row->getItemData());
        if (!item)
            return nullptr;
        kind = 0;
        type = int(item->formType);
        id = item->id;
        return item;
    }
    if (parent == &m_slips) {
        auto* item = static_cast<STRUCT_SLIPDATA_ITEM_2004*>(row->getItemData());
        if (!item)
            return nullptr;
        kind = 1;
        type = int(item->slipType);
        id = item->id;
        return item;
    }
    if (parent == &m_notes) {
        auto* item = static_cast<STRUCT_NOTEDATA_ITEM_2004*>(row->getItemData());
        if (!item)
            return nullptr;
        kind = 3;
        id = item->id;
        return item;
    }
    return nullptr;
}

void FolderView::ShowItem(const ENUMTYPE_FROM& kind, int id) {
    auto find = [id](TreeItem& category, auto idOf) -> QTreeWidgetItem* {
        for (int i = 0; i < category.childCount(); ++i) {
            auto* row = static_cast<TreeItem*>(category.child(i));
            if (row->getItemData() && idOf(row->getItemData()) == id)
                return row;
        }
        return nullptr;
    };
    QTreeWidgetItem* row = nullptr;
    if (kind == 0)
        row = find(m_forms, [](void* d) { return static_cast<STRUCT_FORMDATA_ITEM_2004*>(d)->id; });
    else if (kind == 3)
        row = find(m_notes, [](void* d) { return static_cast<STRUCT_NOTEDATA_ITEM_2004*>(d)->id; });
    else if (kind == 1)
        row = find(m_slips, [](void* d) { return static_cast<STRUCT_SLIPDATA_ITEM_2004*>(d)->id; });
    if (!row && m_forms.childCount() > 0)
        row = m_forms.child(0);
    if (row)
        setCurrentItem(row);
}

bool FolderView::removeSelected() {
    TreeItem* row = getSelected();
    if (!row)
        return false;
    QTreeWidgetItem* parent = row->parent();
    if (parent != &m_forms && parent != &m_slips && parent != &m_notes)
        return false;
    delete parent->takeChild(parent->indexOfChild(row));
    dataChanged(QModelIndex(), QModelIndex());
    return true;
}

TreeItem* FolderView::nextSibling(TreeItem* item) const {
    if (!item || !item->parent())
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int next = parent->indexOfChild(item) + 1;
    return next < parent->childCount() ? static_cast<TreeItem*>(parent->child(next)) : nullptr;
}

void FolderView::removeItemAndRest(TreeItem* parent, TreeItem* first) {
    if (!parent || !first)
        return;
    const int from = parent->indexOfChild(first);
    if (from < 0)
        return;
    while (parent->childCount() > from)
        delete parent->takeChild(parent->childCount() - 1);
}

void FolderView::ShowContextMenu(const QPoint& pos) {
    TreeItem* row = getSelected();
    if (!row)
        return;
    QString title;
    int kind = -1;
    QTreeWidgetItem* parent = row->parent();
    if (row == &m_slips) {
        title = tr("Slips menu");
        kind = 0;
    } else if (parent == &m_slips) {
        title = tr("Slip menu");
        kind = 1;
    } else if (row == &m_forms) {
        title = tr("Forms menu");
        kind = 10;
    } else if (parent == &m_forms) {
        title = tr("Form menu");
        kind = 11;
    } else if (row == &m_notes) {
        title = tr("Note menu");
        kind = 20;
    } else if (parent == &m_notes) {
        title = tr("Note menu");
        kind = 21;
    } else {
        return;
    }
    QMenu menu(title, this);
    MainWindow::getInstance(nullptr)->setupContextMenu(kind, &menu);
    menu.exec(viewport()->mapToGlobal(pos));
}

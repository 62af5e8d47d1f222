#pragma once

#include "cstring.h"
#include "taxtypes.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

class CFamilyTaxData;
class QPoint;
class QResizeEvent;
struct STRUCT_FORMDATA_ITEM_2004;
struct STRUCT_SLIPDATA_ITEM_2004;

// A row of the form tree; it points at the item record it stands for (not owned).
class TreeItem : public QTreeWidgetItem {
public:
    TreeItem() : QTreeWidgetItem(0) {}
    void* getItemData() const { return m_data; }
    void setItemData(void* data) { m_data = data; }
    // A row without a tool tip of its own shows its whole text as one, since a narrow pane
    // cuts long form names short.
    QVariant data(int column, int role) const override {
        if (role == Qt::ToolTipRole) {
            const QVariant own = QTreeWidgetItem::data(column, role);
            return own.toString().isEmpty() ? QTreeWidgetItem::data(column, Qt::DisplayRole) : own;
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    void* m_data = nullptr;
};

// A form row.
class TreeItemForm : public TreeItem {
public:
    STRUCT_FORMDATA_ITEM_2004* getData_FormInfo() const {
        return static_cast<STRUCT_FORMDATA_ITEM_2004*>(getItemData());
    }
    void setData_FormInfo(STRUCT_FORMDATA_ITEM_2004* item) { setItemData(item); }
};

// The tree of the return view's left pane: six fixed top-level rows (Start, Tax Slips, Express
// Wizard, Tax Notes, Tax Forms, Result) and, under the middle four, one row per slip, interview,
// note and form of the family's current person. The tree never changes the return itself.
class FolderView : public QTreeWidget {
    Q_OBJECT
    friend class CPopFormObj;
    friend class CPopSlipObj;
    friend class CPopNoteObj;
    friend class CPopWizObj;

public:
    explicit FolderView(QWidget* parent = nullptr);

    // Keeps the family and lists its current person.
    void populate(CFamilyTaxData* family);
    void SyncFromReturnData();
    // Form and slip rows are reused in place; note rows are recreated.
    void SyncFromFormData();
    void SyncFromSlipData();
    void SyncFromNoteData();
    // Fresh texts only; no row is added or taken out.
    void SyncFormsName();
    void SyncSlipsNotesName();
    void clearFormData();
    void clearSlipData();
    void clearNoteData();
    void cleanData(TreeItem& parent);

    // The first selected row, or null.
    TreeItem* getSelected() const;
    // The selected item: kind 0 form, 1 slip, 3 note, -1 anything else (then null).
    void* getSelectedData(int& kind, int& type, int& id) const;
    // Selects the row of an item; falls back to the first form row.
    void ShowItem(const ENUMTYPE_FROM& kind, int id);
    // Takes the selected item row out of the tree; false for a row that may not be taken out.
    bool removeSelected();
    TreeItem* nextSibling(TreeItem* item) const;
    // Takes out the given row and every following row of the same parent.
    void removeItemAndRest(TreeItem* parent, TreeItem* first);

    // The fixed rows, for the return view.
    TreeItem* startRow() { return &m_start; }
    TreeItem* slipsRow() { return &m_slips; }
    TreeItem* wizardRow() { return &m_wizard; }
    TreeItem* notesRow() { return &m_notes; }
    TreeItem* formsRow() { return &m_forms; }
    TreeItem* resultRow() { return &m_result; }
    CFamilyTaxData* family() const { return m_family; }

public slots:
    void ShowContextMenu(const QPoint& pos);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SyncFromWizData();
    bool isCoupled() const;

    // Destroyed in reverse order: the Result row first.
    TreeItem m_start;
    TreeItem m_slips;
    TreeItem m_wizard;
    TreeItem m_notes;
    TreeItem m_forms;
    TreeItem m_result;
    CFamilyTaxData* m_family = nullptr;
};

// The text of a slip row: an optional "S-", the slip's name and " - " with its description
// (and " by Auto-Fill" for a slip written by auto-fill).
void slipDisplayName(bool showShared, STRUCT_SLIPDATA_ITEM_2004* item, CString& text);

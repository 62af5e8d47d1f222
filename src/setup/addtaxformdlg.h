#pragma once

#include "basedialog.h"
#include "taxtypes.h"

#include <QString>

#include <list>
#include <memory>

namespace Ui {
class AddTaxFormDlg;
}

// Asks which tax form to add to the current person's return: one of the quick-add buttons for
// the forms added most often, or a form type chosen from the list of forms the return may hold.
class AddTaxFormDlg : public BaseDialog {
    Q_OBJECT
public:
    // provinces: the family's active provinces (the caller's list, kept by reference).
    AddTaxFormDlg(std::list<unsigned>& provinces, QWidget* parent);
    ~AddTaxFormDlg() override;

    // The chosen form type: the quick-add button's when one closed the dialog, otherwise the
    // current entry of the list; 0 when the list is empty.
    ENUMTYPE_FORM getSelectedForm() const;

    // The filter text, kept for the whole run so that the dialog reopens with the filter of its
    // last use; never stored.
    static QString s_strFilter;

private slots:
    void on_edtFilter_textChanged(const QString& text);
    void on_btnClear_clicked();
    void on_btnAddT2125_clicked();
    void on_btnAddT2042_clicked();
    void on_btnAddCommission_clicked();
    void on_btnAddT776_clicked();
    void on_btnAddT2209_clicked();
    void on_btnAddSch7_clicked();
    void on_btnAddSch11_clicked();
    void on_btnAddSch5_clicked();
    void on_btnAddSch9_clicked();

private:
    void refreshFormList();
    // A quick-add button ends the dialog at once with its form type.
    void _addQuickFormType(ENUMTYPE_FORM type);

    std::unique_ptr<Ui::AddTaxFormDlg> ui;
    std::list<unsigned>& m_provinces;
    bool m_bQuickAdd = false;
    ENUMTYPE_FORM m_iQuickFormType = 0;
};

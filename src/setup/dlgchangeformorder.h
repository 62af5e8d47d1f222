#pragma once

#include "basedialog.h"

#include <memory>
#include <vector>

class IndividualTaxData;
struct STRUCT_FORMDATA_ITEM_2004;

namespace Ui {
class DlgChangeFormOrder;
}

// Lets the user move a person's forms up and down; Ok writes the order shown back into the
// person's form list in place. The summary forms (types 93, 159 and 165) are not listed and keep
// their places; until Ok the person's list is not touched.
class DlgChangeFormOrder : public BaseDialog {
    Q_OBJECT
public:
    DlgChangeFormOrder(IndividualTaxData* person, QWidget* parent);
    ~DlgChangeFormOrder() override;

private slots:
    void on_buttonBox_accepted();
    void on_btnUp_clicked();
    void on_btnDown_clicked();

private:
    static bool keepsItsPlace(const STRUCT_FORMDATA_ITEM_2004* item);
    // Moves the current row by one place (-1 up, +1 down) together with its entry.
    void moveCurrentRow(int step);

    std::unique_ptr<Ui::DlgChangeFormOrder> ui;
    IndividualTaxData* m_person;
    // The reorderable entries in the order shown, one per list row.
    std::vector<STRUCT_FORMDATA_ITEM_2004*> m_pFormItems;
};

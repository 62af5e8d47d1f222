#include "dlgchangeformorder.h"
#include "ui_dlgchangeformorder.h"

#include "individualtaxdata.h"
#include "taxdataitems.h"

#include <utility>
#include <vector>

DlgChangeFormOrder::DlgChangeFormOrder(IndividualTaxData* person, QWidget* parent)
    : BaseDialog(parent), ui(new Ui::DlgChangeFormOrder), m_person(person) {
    ui->setupUi(this);
    setWindowTitle(tr("Arrange Order of Tax Forms"));
    if (!m_person)
        return;
    m_pFormItems.reserve(m_person->GetFormList().size());
    for (STRUCT_FORMDATA_ITEM_2004* item : m_person->GetFormList()) {
        if (keepsItsPlace(item))
            continue;
        CString name;
        formDisplayName(false, item, name);
        m_pFormItems.push_back(item);
        ui->listFormsWgt->addItem(name.toQString());
    }
}

DlgChangeFormOrder::~DlgChangeFormOrder() = default;

bool DlgChangeFormOrder::keepsItsPlace(const STRUCT_FORMDATA_ITEM_2004* item) {
    return FormType::isSummary(item->formType);
}

void DlgChangeFormOrder::moveCurrentRow(int step) {
    const int row = ui->listFormsWgt->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= int(m_pFormItems.size()))
        return;
    QListWidgetItem* moved = ui->listFormsWgt->takeItem(row);
    ui->listFormsWgt->insertItem(to, moved);
    ui->listFormsWgt->setCurrentRow(to);
    std::swap(m_pFormItems[size_t(row)], m_pFormItems[size_t(to)]);
}

void DlgChangeFormOrder::on_btnUp_clicked() {
    moveCurrentRow(-1);
}

void DlgChangeFormOrder::on_btnDown_clicked() {
    moveCurrentRow(1);
}

void DlgChangeFormOrder::on_buttonBox_accepted() {
    if (!m_person)
        return;
    // The reorderable entries take, in their new order, exactly the places reorderable entries
    // held; nothing is added, removed or copied.
    std::vector<STRUCT_FORMDATA_ITEM_2004*> order(m_person->GetFormList().begin(),
                                                  m_person->GetFormList().end());
    size_t i = 0;
    for (STRUCT_FORMDATA_ITEM_2004*& slot : order) {
        if (i >= m_pFormItems.size())
            break;
        if (keepsItsPlace(slot))
            continue;
        slot = m_pFormItems[i++];
    }
    m_person->GetFormList().assign(order.begin(), order.end());
}

#pragma once

#include "basedialog.h"
#include "struct_form_validate_info.h"

#include <QString>

#include <list>
#include <memory>

namespace Ui {
class DlgValidationMsgs;
}

// The result of a validation: one tab per person listing the validation records grouped by
// kind. The records stay the caller's; the dialog keeps no pointer to them once loaded.
class DlgValidationMsgs : public BaseDialog {
    Q_OBJECT
public:
    using RecordList = std::list<_STRUCT_FORM_VALIDATE_INFO*>;

    explicit DlgValidationMsgs(QWidget* parent = nullptr);
    ~DlgValidationMsgs() override;

    // Replaces every tab with the first person's and, when two is true, the second person's.
    void loadValErrors(const QString& firstName, const RecordList& first, bool two,
                       const QString& secondName, const RecordList& second);
    void makeOnePersonTab(const QString& name, const RecordList& records);

    // Frees every record of the list with its texts and empties the list.
    static void freeRecords(RecordList& records);

private:
    std::unique_ptr<Ui::DlgValidationMsgs> ui;
};

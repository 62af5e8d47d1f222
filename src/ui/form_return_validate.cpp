// The return view's validation drivers: run the checks, put the questions the caller asks for,
// show the result dialog and free the records.

#include "form_return.h"

#include "cfamilytaxdata.h"
#include "dlgvalidationmsgs.h"
#include "formtypes.h"
#include "struct_form_validate_info.h"
#include "tabwndapp.h"

#include <memory>

int Form_Return::ValidateTaxReturn(unsigned char fileKind, bool askWarnings, bool askErrors) {
    CFamilyTaxData* family = getFamily();
    if (!family)
        return 0;

    DlgValidationMsgs::RecordList first, second;
    CString firstName, secondName;
    const bool coupled = family->IsCoupledReturn();
    int problems = 0;
    if (coupled) {
        // The current person first, with the couple's checks.
        const bool spouseFirst = family->getCurIndv() != CFamilyTaxData::kCurMain;
        problems += family->ValidateTaxReturn(fileKind, first, firstName, spouseFirst, true);
        problems += family->ValidateTaxReturn(fileKind, second, secondName, !spouseFirst, false);
    } else {
        problems = family->ValidateTaxReturn(fileKind, first, firstName, false, false);
    }

    int result = 0;
    if (problems <= 0) {
        if (askWarnings &&
            TabWndApp::gAppQuestion(tr("This tax return passes validation check, there are no "
                                       "errors found.\n\nDo you want to view the warning message?"),
                                    this)) {
            int reFile = 0;
            family->getFedAmountClaimed(FedValue::Amended, reFile);
            family->AnyMsgBeforeNetfile(1, reFile != 0);
        }
    } else {
        result = problems;
        if (!askErrors || TabWndApp::gAppQuestion(tr("This return contains validation errors. Do "
                                                     "you want to view the validation errors?"),
                                                  this)) {
            auto dlg = std::make_unique<DlgValidationMsgs>(this);
            dlg->loadValErrors(firstName.toQString(), first, coupled, secondName.toQString(),
                               second);
            dlg->resize(750, 650);
            dlg->exec();
        }
    }
    // The records are freed whatever was shown.
    DlgValidationMsgs::freeRecords(first);
    DlgValidationMsgs::freeRecords(second);
    return result;
}

int Form_Return::ValidateTaxForm(unsigned char fileKind, ENUMTYPE_FORM form, bool askPass,
                                 bool askErrors) {
    CFamilyTaxData* family = getFamily();
    DlgValidationMsgs::RecordList records;
    QString title;
    if (family && form == FormType::T1135) {
        family->ValidateT1135(fileKind, records);
        title = QStringLiteral("T1135");
    } else if (family && form == FormType::T1013) {
        family->ValidateT1013(fileKind, records);
        title = QStringLiteral("E-Auth (T1013)");
    }

    // The gate is the number of messages shown, not the form's own answer: an answer without a
    // message would block filing behind a dialog that lists nothing, and messages with an
    // answer of 0 would let the form be filed with its errors.
    int count = 0;
    for (const _STRUCT_FORM_VALIDATE_INFO* record : records)
        count += int(record->msgs.size());

    if (count > 0) {
        if (!askErrors || TabWndApp::gAppQuestion(tr("Form contains validation errors. Do you "
                                                     "want to view the validation errors?"),
                                                  this)) {
            auto dlg = std::make_unique<DlgValidationMsgs>(this);
            dlg->loadValErrors(title, records, false, QString(), DlgValidationMsgs::RecordList());
            dlg->exec();
        }
    } else if (askPass) {
        TabWndApp::gAppInformation(tr("Form passes validation check, there are no errors found."),
                                   this);
    }
    DlgValidationMsgs::freeRecords(records);
    return count;
}

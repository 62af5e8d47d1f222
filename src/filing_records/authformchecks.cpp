// The checks of the authorisation and statement forms filed on their own (T1013, T1135, the
// pre-authorised debit agreement): the form's own findings become one validation record.

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "individualtaxdata.h"
#include "struct_form_validate_info.h"

#include <functional>
#include <memory>

namespace {

// The person's single form of the type when it is of the expected class.
template <class Form> Form* singleOf(IndividualTaxData& person) {
    std::list<STRUCT_FORMDATA_ITEM_2004*> items;
    person.GetFormDataList(Form::kType, items);
    if (items.size() != 1)
        return nullptr;
    return dynamic_cast<Form*>(items.front()->form);
}

// Whether the record reaches the caller depends on its messages alone, whatever the answer
// says: an answer without a message has nothing to show.
template <class Form>
int checkForm(IndividualTaxData& person, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records,
              const std::function<int(Form&, std::list<CString>&)>& check) {
    Form* form = singleOf<Form>(person);
    if (!form)
        return 0;
    auto record = std::make_unique<_STRUCT_FORM_VALIDATE_INFO>();
    record->kind = _STRUCT_FORM_VALIDATE_INFO::KindForm;
    record->type = int(Form::kType);
    const int answer = check(*form, record->msgs);
    if (!record->msgs.empty())
        records.push_back(record.release());
    return answer;
}

} // namespace

int IndividualTaxData::ValidateT1013(unsigned char fileKind,
                                     std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return checkForm<TaxData_T1013New>(
        *this, records,
        [fileKind](TaxData_T1013New& f, std::list<CString>& m) { return f.validate(fileKind, m); });
}

int IndividualTaxData::ValidateT1135(unsigned char fileKind,
                                     std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return checkForm<TaxData_T1135New>(
        *this, records,
        [fileKind](TaxData_T1135New& f, std::list<CString>& m) { return f.validate(fileKind, m); });
}

int IndividualTaxData::ValidateT185PAD(unsigned char fileKind,
                                       std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return checkForm<TaxData_T185>(
        *this, records,
        [fileKind](TaxData_T185& f, std::list<CString>& m) { return f.ValidatePAD(fileKind, m); });
}

int CFamilyTaxData::ValidateT1013(unsigned char fileKind,
                                  std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ValidateT1013(fileKind, records) : 0;
}

int CFamilyTaxData::ValidateT1135(unsigned char fileKind,
                                  std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ValidateT1135(fileKind, records) : 0;
}

int CFamilyTaxData::ValidateT185PAD(unsigned char fileKind,
                                    std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ValidateT185PAD(fileKind, records) : 0;
}

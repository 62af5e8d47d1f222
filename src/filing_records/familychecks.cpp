// The family's side of validation, eligibility and re-filing: which person, and the record of
// the checks that compare the two spouses.

#include "cfamilytaxdata.h"

#include "individualtaxdata.h"
#include "struct_form_validate_info.h"

int CFamilyTaxData::ValidateTaxReturn(unsigned char fileKind,
                                      std::list<_STRUCT_FORM_VALIDATE_INFO*>& records,
                                      CString& name, bool spouseSide, bool withCoupled) {
    const bool coupled = IsCoupledReturn();
    if (spouseSide && !coupled)
        return 0;
    IndividualTaxData* person = spouseSide ? m_spouse : m_main;
    IndividualTaxData* other = spouseSide ? m_main : m_spouse;
    name.Empty();
    person->getFedStringClaimed(FedValue::FullName, name);
    int count = person->Validate(fileKind, records);
    if (coupled && withCoupled) {
        auto* info = new _STRUCT_FORM_VALIDATE_INFO;
        info->kind = _STRUCT_FORM_VALIDATE_INFO::KindCoupled;
        info->type = 0;
        person->ValidateWithCoupled(fileKind, info->msgs, other);
        records.push_back(info);
        count += int(info->msgs.size());
    }
    return count;
}

int CFamilyTaxData::ValidateWithCoupled(unsigned char fileKind, std::list<CString>& texts,
                                        bool spouseSide) {
    if (!IsCoupledReturn())
        return 0;
    IndividualTaxData* person = spouseSide ? m_spouse : m_main;
    IndividualTaxData* other = spouseSide ? m_main : m_spouse;
    return person->ValidateWithCoupled(fileKind, texts, other);
}

int CFamilyTaxData::IsEligibleForElectronicFile(unsigned char fileKind,
                                                std::list<CString>& messages) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->IsEligibleForElectronicFile(fileKind, messages) : 0;
}

int CFamilyTaxData::IsEligibleForReFile(unsigned char fileKind, std::list<CString>& messages) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->IsEligibleForReFile(fileKind, messages) : int(messages.size());
}

int CFamilyTaxData::prepareForReFile() {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->prepareForReFile() : -1;
}

void CFamilyTaxData::UnsetReFile() {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->UnsetReFile();
}

int CFamilyTaxData::DoSurveyBeforeReFile(std::list<CString>& messages) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->DoSurveyBeforeReFile(messages) : int(messages.size());
}

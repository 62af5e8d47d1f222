#include "individualtaxdata.h"

#include "ctaxdata_form.h"

bool CSetCoupledFlagObj::doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) {
    ++m_count;
    if (item && item->form && context)
        item->form->setCoupledReturn(*static_cast<bool*>(context));
    return true;
}

IndividualTaxData::IndividualTaxData(ENUM_MultiProvsTaxMgrMode, DependantInfoStruct* dependants)
    : m_dependants(dependants) {}
IndividualTaxData::~IndividualTaxData() { FreeData(); }
void IndividualTaxData::FreeData() {}
STRUCT_FORMDATA_ITEM_2004* IndividualTaxData::NewFormDataItem(ENUMTYPE_FORM, int, bool, int, bool) {
    return nullptr;
}
STRUCT_FORMDATA_ITEM_2004* IndividualTaxData::GetFormDataItem(ENUMTYPE_FORM, bool) { return nullptr; }
CTaxData_Form* IndividualTaxData::GetFormData(ENUMTYPE_FORM, bool) { return nullptr; }
CTaxData_Form* IndividualTaxData::GetFormData(ENUMTYPE_FORM, int) { return nullptr; }
void IndividualTaxData::GetFormDataList(ENUMTYPE_FORM, std::list<STRUCT_FORMDATA_ITEM_2004*>&) {}
void IndividualTaxData::GetSlipDataList(ENUMTYPE_SLIP, std::list<STRUCT_SLIPDATA_ITEM_2004*>&) {}
TaxData_T1New* IndividualTaxData::GetMainFormData() { return nullptr; }
STRUCT_SLIPDATA_ITEM_2004* IndividualTaxData::NewSlipData(ENUMTYPE_SLIP, int, int) { return nullptr; }
CTaxData_Form* IndividualTaxData::GetSlipData(ENUMTYPE_SLIP, int, bool) { return nullptr; }
STRUCT_NOTEDATA_ITEM_2004* IndividualTaxData::NewNoteData(int) { return nullptr; }
TaxData_TaxNote* IndividualTaxData::GetNoteData(int, bool) { return nullptr; }
TaxData_TaxNote* IndividualTaxData::AllocNoteData() { return nullptr; }
STRUCT_WIZDATA_ITEM_2004* IndividualTaxData::NewWizData(ENUMTYPE_TAXWIZARD) { return nullptr; }
CTaxData_Form* IndividualTaxData::GetWizData(ENUMTYPE_TAXWIZARD, bool) { return nullptr; }
void IndividualTaxData::RemoveFormData(CTaxData_Form*, bool) {}
void IndividualTaxData::RemoveSlipData(CTaxData_Form*) {}
void IndividualTaxData::RemoveNoteData(CTaxData_Form*) {}
int IndividualTaxData::GetNextUniqueID() { return m_nextId++; }
int IndividualTaxData::GetFormID(const CTaxData_Form*) const { return 0; }
int IndividualTaxData::GetSharedFormID(const CTaxData_Form*) const { return 0; }
int IndividualTaxData::GetSlipID(const CTaxData_Form*) const { return 0; }
int IndividualTaxData::GetSharedSlipID(const CTaxData_Form*) const { return 0; }
bool IndividualTaxData::SetSharedForm(const CTaxData_Form*, int) { return false; }
bool IndividualTaxData::SetSharedSlip(const CTaxData_Form*, int) { return false; }
bool IndividualTaxData::HasSharedComponent() const { return false; }
void IndividualTaxData::SetCoupledReturn(bool c) { m_coupled = c; }
bool IndividualTaxData::HasForm(ENUMTYPE_FORM) const { return false; }
int IndividualTaxData::GetCountOfForm(ENUMTYPE_FORM) const { return 0; }
int IndividualTaxData::GetCountOfSlip(ENUMTYPE_SLIP) const { return 0; }
bool IndividualTaxData::HaveSelfBusiness() const { return false; }
bool IndividualTaxData::HaveFarmIncome() const { return false; }
bool IndividualTaxData::HaveRentalIncome() const { return false; }
bool IndividualTaxData::canBeCoupledReturn() { return false; }
ENUMTYPE_MARITAL_STATUS IndividualTaxData::GetMaritalStatus() { return 2; }
void IndividualTaxData::SetMaritalStatus(ENUMTYPE_MARITAL_STATUS) {}
bool IndividualTaxData::AllowForPrint(unsigned char) const { return true; }
bool IndividualTaxData::EnumTaxForms(CEnumTaxFormObj*, void*) { return true; }
bool IndividualTaxData::EnumTaxSlips(CEnumTaxSlipObj*, void*) { return true; }
void IndividualTaxData::EnumTaxNotes(CEnumTaxNoteObj*, void*) {}
void IndividualTaxData::EnumTaxWizards(CEnumTaxWizardObj*, void*) {}
bool IndividualTaxData::softCopy(const IndividualTaxData&) { return false; }
IndividualTaxData& IndividualTaxData::operator=(const IndividualTaxData&) { return *this; }
bool IndividualTaxData::operator==(const IndividualTaxData&) const { return false; }
ENUMTYPE_FORM IndividualTaxData::FindExtraFormToBeAdded(ENUMTYPE_FORM) { return 0; }
CTaxData_Form* IndividualTaxData::_FindExtraFormToBeRemoved(CTaxData_Form*) { return nullptr; }
void IndividualTaxData::SyncDepInfo(ENUMTYPE_FORM, DependantInfoStruct*) {}

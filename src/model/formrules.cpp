#include "individualtaxdata.h"

void IndividualTaxData::NewData(ENUMTYPE_PROVINCE, const CString&, const CString&, const CString&,
                                QDate, ENUMTYPE_MARITAL_STATUS, const CString&, const CString&,
                                const CString&, QDate, bool) {}
void IndividualTaxData::MakeSureSomeFormsExist(unsigned char, ENUMTYPE_PROVINCE) {}
bool IndividualTaxData::IsFormNeeded(ENUMTYPE_FORM) { return false; }
void IndividualTaxData::SetTaxReturnDefaultValues() {}
CTaxData_Form* IndividualTaxData::GetS11FormData() { return nullptr; }
CTaxData_Form* IndividualTaxData::GetS2FormData() { return nullptr; }
int IndividualTaxData::ChangeProvince(ENUMTYPE_PROVINCE, ENUMTYPE_PROVINCE) { return 0; }
void IndividualTaxData::findAddFormForProv(ENUMTYPE_PROVINCE,
                                           std::list<STRUCT_FORMDATA_ITEM_2004*>&) {}
void IndividualTaxData::findRemoveFormForProv(ENUMTYPE_PROVINCE,
                                              std::list<STRUCT_FORMDATA_ITEM_2004*>&) {}
void IndividualTaxData::CanAddNewForm(ENUMTYPE_FORM, std::list<CString>&) {}
ENUMTYPE_FORM IndividualTaxData::ProvincialSch11Type(ENUMTYPE_PROVINCE) { return 0; }
ENUMTYPE_FORM IndividualTaxData::ProvincialSch2Type(ENUMTYPE_PROVINCE) { return 0; }

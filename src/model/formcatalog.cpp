#include "individualtaxdata.h"

CTaxData_Form* IndividualTaxData::AllocFedFormData(ENUMTYPE_FORM) { return nullptr; }
CTaxData_Form* IndividualTaxData::AllocSlipData(ENUMTYPE_SLIP) { return nullptr; }
void IndividualTaxData::InitNewFormData(CTaxData_Form*) {}
void formDisplayName(bool, STRUCT_FORMDATA_ITEM_2004*, CString&) {}

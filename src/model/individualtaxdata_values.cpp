#include "individualtaxdata.h"

bool IndividualTaxData::getFedStringClaimed(int, CString&) { return false; }
bool IndividualTaxData::getFedAmountClaimed(int, double&) { return false; }
bool IndividualTaxData::getFedAmountClaimed(int, int&) { return false; }
bool IndividualTaxData::setFedAmount(int, int, double) { return false; }
bool IndividualTaxData::setFedString(int, const CString&) { return false; }
CString IndividualTaxData::GetFirstName() { return CString(); }
CString IndividualTaxData::GetLastName() { return CString(); }
CString IndividualTaxData::GetSIN() { return CString(); }
QDate IndividualTaxData::GetDOB() { return QDate(); }
CString IndividualTaxData::GetSpouseFirstName() { return CString(); }
CString IndividualTaxData::GetSpouseLastName() { return CString(); }
CString IndividualTaxData::GetSpouseSIN() { return CString(); }
QDate IndividualTaxData::GetSpouseDOB() { return QDate(); }
void IndividualTaxData::GetFirstName(CString&, CString&) {}
void IndividualTaxData::GetPersonalBasicInfo(CString&, CString&, CString&, CString&, CString&,
                                             QDate&, double&) {}
CString IndividualTaxData::GetNetfileNameWithoutSuffix() { return CString(); }
CString IndividualTaxData::GetReturnFileNameWithoutSuffix() { return CString(); }
CString IndividualTaxData::GetReturnStatusString(int) { return CString(); }
void IndividualTaxData::updateFilingStatus(ENUMTYPE_FORM, int, const CString&) {}
void IndividualTaxData::CopyTaxPreparerInfo() {}
void IndividualTaxData::CopyT1013Pref1() {}

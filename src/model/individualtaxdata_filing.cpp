#include "individualtaxdata.h"

int IndividualTaxData::Validate(unsigned char, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return int(records.size());
}
int IndividualTaxData::ValidateWithCoupled(unsigned char, std::list<CString>& texts,
                                           IndividualTaxData*) {
    return int(texts.size());
}
bool IndividualTaxData::AnyMsgBeforeNetfile(unsigned char, bool) { return true; }
int IndividualTaxData::IsEligibleForElectronicFile(unsigned char) { return 0; }
void IndividualTaxData::WriteBarcode(bool, MyDataStream&) {}
void IndividualTaxData::ReadBarcode(MyDataStream&) {}
void IndividualTaxData::getEfileDataInfo(std::map<std::string, std::string>&, ENUMTYPE_FORM) {}
void IndividualTaxData::getNetfileDataInfo(std::map<std::string, std::string>&, int, CString&,
                                           double&, int) {}
int IndividualTaxData::prepareForReFile() { return -1; }
void IndividualTaxData::CreateTestPrintFile() {}
void IndividualTaxData::AutoFillReturn(TDDTaxDataOnePerson&, DataAFR*) {}

// Placeholders for the return-file and carry-forward operations until their own sources land;
// the file goes away then.
#include "individualtaxdata.h"

int IndividualTaxData::serialize(unsigned char, MyDataStream&) { return -1; }
void IndividualTaxData::DoSthAfterReading(unsigned char) {}
void IndividualTaxData::AdjustT1KSToFrontPage() {}
bool IndividualTaxData::isDataTypeSerializationSkipped(ENUMTYPE_FORM) const { return false; }
void IndividualTaxData::Build2003DataTo2004(STRUCT_IMPORT_LASTYEAR_PARAM*) {}

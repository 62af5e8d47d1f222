// Placeholders of the family calculation until the calculation driver lands; this file is
// replaced then.
#include "cfamilytaxdata.h"

int CFamilyTaxData::Calculate(ENUMTYPE_FROM, CTaxData_Form*) { return 0; }
void CFamilyTaxData::ExchangeCoupledTaxData(IndividualTaxData::EnumCalculateStep) {}
bool CFamilyTaxData::MaySchedule6Needed() { return false; }

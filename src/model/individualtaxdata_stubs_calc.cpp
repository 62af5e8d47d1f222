// Placeholders for the calculation operations until their own sources land; the file goes away
// then.
#include "individualtaxdata.h"

int IndividualTaxData::Calculate(bool, int, EnumCalculateStep, bool) { return 0; }
int IndividualTaxData::_autoAddSomeForms() { return 0; }
int IndividualTaxData::_autoAddOneRelatedForm(ENUMTYPE_FORM) { return 0; }
int IndividualTaxData::_autoRemoveSomeForms() { return 0; }
int IndividualTaxData::_autoCreateSch8RC381(int) { return 0; }
void IndividualTaxData::ExchangeDataBeforeCalc(bool, int) {}
void IndividualTaxData::GetIncomeThresholds(std::list<double>&) {}
void IndividualTaxData::_calculateT1032_step1() {}
void IndividualTaxData::_calculateT1032_step2() {}
void IndividualTaxData::UpdateT1KS(bool, IndividualTaxData*) {}
bool IndividualTaxData::isBenefitEligible(IndividualTaxData*) { return false; }
void IndividualTaxData::CalculateOtherBenefits(bool) {}

#include "individualtaxdata.h"

const double IndividualTaxData::s_S6BoundaryIncome[14][8] = {};

void IndividualTaxData::PrepareSlipsBeforeCalculate(STRU_SLIPDATA_CALCULATION&,
                                                    std::set<ENUMTYPE_FORM>&) {}
bool IndividualTaxData::IsNonrefundableCreditAllUsed() { return false; }
double IndividualTaxData::getF5548(double) { return 0.0; }
double IndividualTaxData::getF50339(double) { return 0.0; }
double IndividualTaxData::CalculateT2209Adjust15Percent() { return 0.0; }
void IndividualTaxData::CalculateT2209FedPart() {}
void IndividualTaxData::CalculateT2209FromFedToProv() {}
void IndividualTaxData::PrepareT2209List(std::list<TaxData_T2209_2036*>&) {}
double IndividualTaxData::CalculatedSelfEmpIncomeForF5532() { return 0.0; }
double IndividualTaxData::CalcF5532ForSch6OrRefMedSupp(double) { return 0.0; }
bool IndividualTaxData::hasS6Dependants() { return false; }
bool IndividualTaxData::IsDisabled() { return false; }
bool IndividualTaxData::MaySchedule6Needed() { return false; }
bool IndividualTaxData::MaySchedule6Needed_v2() { return false; }
bool IndividualTaxData::isSpouseRelated() { return false; }
double IndividualTaxData::CalculatedEarnedIncomeForT778() { return 0.0; }
double IndividualTaxData::CalculateF5530ForT778() { return 0.0; }
void IndividualTaxData::CalculateAdjustment() {}
bool IndividualTaxData::HaveBusinessIncome() const { return false; }
bool IndividualTaxData::HaveFishIncome() const { return false; }
bool IndividualTaxData::HaveCommissionIncome() const { return false; }
bool IndividualTaxData::HaveProfessionalIncome() const { return false; }
int IndividualTaxData::GetCountOfSFDForms() const { return 0; }
int IndividualTaxData::GetCPPMonths(int, int) { return 0; }
int IndividualTaxData::GetQPPMonths(int, int) { return 0; }

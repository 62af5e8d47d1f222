#include "individualtaxdata.h"

void IndividualTaxData::ReadDataFromWizards(int) {}
void IndividualTaxData::WriteDataToWizards(bool) {}

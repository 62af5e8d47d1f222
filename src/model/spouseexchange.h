#pragma once

class IndividualTaxData;

// Copies the figures that the next calculation step of either spouse needs from the other, after
// the given step (0 to 5; other steps copy nothing). "current" is the person being edited; it
// decides the couple's pension-split election. Nothing happens unless both persons hold exactly
// one T1. CFamilyTaxData::ExchangeCoupledTaxData calls it with the family's two persons.
void ExchangeCoupledStep(IndividualTaxData& current, IndividualTaxData& other, int step);

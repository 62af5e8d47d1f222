#pragma once

#include "taxtypes.h"

#include <vector>

class CTaxData_Form;

// Creation by type number of the classes of the federal and additional forms, the slips and
// the interviews. Each returns a new object owned by the caller, or null for a type the
// catalogue does not hold (provincial forms come from the province managers).

// Form types 1 to 199 of the form catalogue (80 types, 76 classes).
CTaxData_Form* AllocFederalForm(ENUMTYPE_FORM type);
// Slip types 1 to 25 except 12, 19 and 20.
CTaxData_Form* AllocSlipObject(ENUMTYPE_SLIP type);
// Interview types 1 to 5 (type 6 is the province managers').
CTaxData_Form* AllocInterviewObject(ENUMTYPE_TAXWIZARD type);

// The types each function creates, ascending.
const std::vector<ENUMTYPE_FORM>& FederalFormTypes();
const std::vector<ENUMTYPE_SLIP>& SlipTypes();

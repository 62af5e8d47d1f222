#pragma once

#include "cfield.h"
#include "cwsbasedata.h"

// The answers of the change-province wizard: the new province (0 while none is chosen) and
// whether a coupled return moves with both spouses (0) or the current person only (1).
class DataDlgChangeProv : public CWSBaseData {
public:
    DataDlgChangeProv();
    int Calculate() override;

    CIntField fld_NewTaxProv{1, "", "New tax province", 0};
    // Starts on "both": moving a couple together is the usual case.
    CIntField fld_ChgBoth{2, "", "Change both returns", 0};
};

#pragma once

#include "cfield.h"
#include "cwsbasedata.h"

// The answer of the online-mail sign-up page: 0 sign up, 1 not now, -1 not answered.
class DataPpgSignupEmail : public CWSBaseData {
public:
    DataPpgSignupEmail();
    int Calculate() override;

    CIntField fld_signup{1, "", "Online mail sign-up", 0};
};

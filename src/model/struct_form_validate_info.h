#pragma once

#include "cstring.h"

#include <list>

// One validation record. Validation appends records to the caller's list; the caller shows and
// frees them.
struct _STRUCT_FORM_VALIDATE_INFO {
    enum Kind { KindSlip = 1, KindForm = 2, KindReturn = 4, KindCoupled = 5 };
    int kind = 0;
    int type = 0;            // the slip or form type; 0 for return-level and couple records
    std::list<CString> msgs; // the message texts
};

#pragma once

#include "cstring.h"
#include "fieldtable.h"
#include "struct_form_validate_info.h"

// Each appends one text at the end of the record's messages.
void appendValidateMsg(_STRUCT_FORM_VALIDATE_INFO* record, const CString& text);
// The format takes one or two text arguments, printf style (%s).
void appendValidateMsgArg(_STRUCT_FORM_VALIDATE_INFO* record, const char* format, const CString& a);
void appendValidateMsgArgs(_STRUCT_FORM_VALIDATE_INFO* record, const char* format, const CString& a,
                           const CString& b);

namespace validation {
// Amounts below 0.009 in magnitude count as zero; an amount exceeds another when it is larger
// by 0.009 or more.
using formhelp::isZero;
using formhelp::nonZero;
using formhelp::present;
inline bool exceeds(double a, double b) {
    return a > b && a - b >= 0.009;
}
} // namespace validation

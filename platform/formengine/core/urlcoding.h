#pragma once

#include "cstring.h"

// URL encoding of the download requests and the callback: letters, digits and "-._~" stay as
// they are, every other byte becomes "%" and two upper-case hexadecimal digits. The same
// encoder serves the query parameters and the signed texts of the sign-in address.
CString urlEncode(const CString& text);
// Undoes "%XX" escapes (either case); "+" stays "+". A "%" not followed by two hexadecimal
// digits is kept as it is.
CString urlDecode(const CString& text);

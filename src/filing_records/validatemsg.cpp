#include "validatemsg.h"

#include <QString>

void appendValidateMsg(_STRUCT_FORM_VALIDATE_INFO* record, const CString& text) {
    record->msgs.push_back(text);
}

void appendValidateMsgArg(_STRUCT_FORM_VALIDATE_INFO* record, const char* format,
                          const CString& a) {
    record->msgs.push_back(CString(QString::asprintf(format, a.GetString())));
}

void appendValidateMsgArgs(_STRUCT_FORM_VALIDATE_INFO* record, const char* format, const CString& a,
                           const CString& b) {
    record->msgs.push_back(CString(QString::asprintf(format, a.GetString(), b.GetString())));
}

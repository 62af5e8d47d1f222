#include "returnfilekey.h"

const char* const ReturnFileKey::kDefault = "7305kel46918273";

namespace {
CString& current() {
    static CString key(ReturnFileKey::kDefault);
    return key;
}
} // namespace

CString ReturnFileKey::text() {
    return current();
}

void ReturnFileKey::setText(const CString& key) {
    current() = key.IsEmpty() ? CString(kDefault) : key;
}

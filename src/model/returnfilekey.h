#pragma once

#include "cstring.h"

// The key text a return file stores with each person block and hands to every form, slip and
// note body. It is a configuration value: the application sets it at start-up from its
// configuration; without that the built-in default stays, which every existing file uses.
class ReturnFileKey {
public:
    static const char* const kDefault;
    // The longest key a return file can carry: the reader refuses a longer one, so every file
    // saved with it would be unreadable.
    static constexpr int kMaxLength = 64 * 1024;

    static CString text();
    // An empty text restores the default.
    static void setText(const CString& key);
};

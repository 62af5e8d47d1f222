#pragma once

#include "cstring.h"

#include <map>
#include <string>

// Base of the configuration object. Derived classes register their members by key; the
// configuration file sets those it names and then afterReadConfigFile runs.
//
// File syntax: UTF-8 text, one "key=value" per line, blanks around key and value ignored,
// lines starting with '#' or ';' are comments. Switches take 1/0, true/false, yes/no, on/off.
class CAppConfig {
public:
    CAppConfig() = default;
    virtual ~CAppConfig();
    CAppConfig(const CAppConfig&) = delete;
    CAppConfig& operator=(const CAppConfig&) = delete;

    // Reads the file at a UTF-8 path; a missing or unreadable file changes nothing. Returns
    // whether the file was read. afterReadConfigFile runs in either case.
    bool readConfigFile(const char* utf8Path);
    virtual void afterReadConfigFile();

    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    static bool isPlatformWindows() { return false; }

protected:
    void registerText(const char* key, CString* member);
    void registerSwitch(const char* key, bool* member);

private:
    std::map<std::string, CString*> m_texts;
    std::map<std::string, bool*> m_switches;
    int m_mode = 0;
};

#pragma once

#include "cstring.h"
#include "taxcalc2022.h"

#include <QDate>

#include <cstdio>
#include <map>
#include <string>

// Small helpers of the form engine.

// Current local time "yyyy-MM-dd HH:mm:ss".
CString getCurTimeStr();
// Current local time as text: format 0 "yyyy-MM-dd HH:mm:ss", 1 "yyyyMMddHHmmss",
// 2 "yyyy-MM-dd".
void GetCurTime(CString& out, int format);
// ISO 8601 local date and time; with the flag, milliseconds are added.
void getXMLDateTimeString(bool withMs, CString& out);
// Replaces characters that cannot stand in a file name with '_'.
CString makeValidFilename(const CString& name);
// Creates the folder (and its parents) when missing, each new one owner-only; a folder that is
// there stays as it is. True when it exists afterwards.
bool makeFolderExists(const CString& path);
// A folder of the program's own (its data, run and database folders): made like
// makeFolderExists, and owner-only also when it was there already. True when it exists.
bool makeOwnFolderExists(const CString& path);
// Opens a file of the program's own (a log, a work file's reader) for writing, never through a
// link at its name and never waiting: created owner-only when missing, emptied first unless
// appending. The descriptor; kNotRegularFile when the name holds something other than a regular
// file (a pipe, a socket, a device), which is left untouched; -1 with errno set when the file
// cannot be opened otherwise (a link or a folder at the name included).
constexpr int kNotRegularFile = -2;
int openOwnFileForWriting(const QString& path, bool append);
// The same as a C stream; null when the file cannot be opened.
FILE* openOwnFileStream(const QString& path, bool append);
// The number at the start of the text (blanks, '$' and thousands commas ignored); 0 for
// empty or non-numeric text.
double myStringToDouble(const CString& text);
bool checkEmail(const CString& email);
// Nine digits passing the SIN check-digit test.
bool CheckSIN(const CString& sin);
int stricmp(const char* a, const char* b);
bool stringEndwith(const CString& text, const CString& end, bool caseSensitive);

CString sha1Hex(const QByteArray& data);
CString sha256Hex(const QByteArray& data);
CString base64Encode(const QByteArray& data);
QByteArray base64Decode(const CString& text);

// A Java string literal of UTF-8 text: ASCII as it stands, quotes and backslashes escaped,
// everything else as \uXXXX, so a source made with it compiles whatever encoding javac assumes.
QString javaStringLiteral(const char* utf8);

// Replaces each "$$(key)" with the key's value; unknown keys become empty text.
CString expandTemplate(const CString& tmpl, const std::map<std::string, std::string>& keys);

// The year of a date as QDate::year gives it, 0 for an invalid date. Ages and tax-year tests ask
// for it thousands of times a calculation; it is worked out from the day number directly.
int dateYear(const QDate& d);

// Rounds to whole dollars, half away from zero.
double roundDollar(double v);
// Rounds to cents, half away from zero: the tax rules' rounding.
using taxcalc2022::roundCents;

// Which province a postal code belongs to, by its first letter (the forward sortation area's
// district letter).
class CPostCodeInfo {
public:
    static CPostCodeInfo& GetInstance();
    // True when the code (its first characters are enough) lies in the province (1 to 13).
    bool IsPostCodeFromProv(const CString& code, unsigned province) const;
};

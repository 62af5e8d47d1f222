#include "xmltext.h"

#include "netfilegen.h"

CString convertToXMLString(const CString& text, int limit) {
    QString s = text.toQString();
    if (limit > 0 && s.size() > limit) {
        s.truncate(limit);
        // Never leave half of a surrogate pair.
        if (!s.isEmpty() && s.at(s.size() - 1).isHighSurrogate())
            s.chop(1);
    }
    return CString(netfile::xmlEscaped(s.toUtf8()));
}

void writeXMLString(CString& out, const char* tag, const CString& text) {
    writeXMLOpenTagString(out, tag);
    out += text;
    writeXMLCloseTagString(out, tag);
}

void writeXMLOpenTagString(CString& out, const char* tag) {
    out += "<";
    out += tag;
    out += ">";
}

void writeXMLCloseTagString(CString& out, const char* tag) {
    out += "</";
    out += tag;
    out += ">";
}

CString GetDateStr(const QDate& date, int format) {
    if (!date.isValid())
        return CString();
    switch (format) {
    case 0:
        return CString(date.toString("yyyyMMdd"));
    case 1:
        return CString(date.toString("MM/dd/yyyy"));
    default:
        return CString(date.toString("yyyy-MM-dd"));
    }
}

CString GetRawPostcode(const CString& postcode) {
    QByteArray out;
    for (char c : postcode.bytes())
        if (c != ' ' && c != '-' && c != '\t')
            out += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return CString(out);
}

CString GetRawPhoneStr(const CString& phone, bool dropLongDistance) {
    QByteArray digits;
    for (char c : phone.bytes())
        if (c >= '0' && c <= '9')
            digits += c;
    if (dropLongDistance && digits.size() == 11 && digits.at(0) == '1')
        digits.remove(0, 1);
    return CString(digits);
}

bool ChkPhoneStrHasSomething(const CString& phone) {
    return !GetRawPhoneStr(phone, false).IsEmpty();
}

#include "cstring.h"

#include <cctype>
#include <cstdio>
#include <vector>

int CString::Compare(const CString& other) const {
    const int c = qstrcmp(m_d, other.m_d);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const CString& other) const {
    const int c = toQString().compare(other.toQString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

CString& CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_d.clear();
        return *this;
    }
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    m_d = QByteArray(buf.data(), n);
    return *this;
}

CString& CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
    return *this;
}

CString& CString::AppendFormat(const char* fmt, ...) {
    CString more;
    va_list args;
    va_start(args, fmt);
    more.FormatV(fmt, args);
    va_end(args);
    m_d += more.m_d;
    return *this;
}

CString& CString::Trim() {
    m_d = m_d.trimmed();
    return *this;
}

CString& CString::TrimLeft() {
    int i = 0;
    while (i < m_d.size() && std::isspace(static_cast<unsigned char>(m_d.at(i))))
        ++i;
    m_d.remove(0, i);
    return *this;
}

CString& CString::TrimRight() {
    int n = m_d.size();
    while (n > 0 && std::isspace(static_cast<unsigned char>(m_d.at(n - 1))))
        --n;
    m_d.truncate(n);
    return *this;
}

CString& CString::MakeUpper() {
    m_d = toQString().toUpper().toUtf8();
    return *this;
}

CString& CString::MakeLower() {
    m_d = toQString().toLower().toUtf8();
    return *this;
}

int CString::Replace(const CString& from, const CString& to) {
    if (from.IsEmpty())
        return 0;
    const int count = m_d.count(from.m_d);
    if (count > 0)
        m_d.replace(from.m_d, to.m_d);
    return count;
}

#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <cstdarg>
#include <string>

// 8-bit text of the model, file and web code. Always UTF-8; converted to QString at the
// user-interface boundary.
class CString {
public:
    CString() = default;
    CString(const char* s) : m_d(s) {}
    CString(const char* s, int len) : m_d(s, len) {}
    CString(const QByteArray& b) : m_d(b) {}
    CString(const QString& s) : m_d(s.toUtf8()) {}
    CString(const std::string& s) : m_d(s.data(), int(s.size())) {}
    CString(char c) : m_d(1, c) {}

    int GetLength() const { return m_d.size(); }
    bool IsEmpty() const { return m_d.isEmpty(); }
    void Empty() { m_d.clear(); }
    // Zeroes the bytes before emptying: for passwords, so they do not stay in freed memory.
    void Wipe() {
        m_d.fill('\0');
        m_d.clear();
    }

    // Text order; negative, 0 or positive.
    int Compare(const CString& other) const;
    int CompareNoCase(const CString& other) const;

    CString& Format(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    CString& FormatV(const char* fmt, va_list args);
    CString& AppendFormat(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& MakeUpper();
    CString& MakeLower();
    CString Left(int n) const {
        return CString(m_d.left(n));
    }
    CString Right(int n) const {
        return CString(m_d.right(n));
    }
    CString Mid(int pos, int n = -1) const {
        return CString(m_d.mid(pos, n));
    }
    int Find(const CString& what, int from = 0) const {
        return m_d.indexOf(what.m_d, from);
    }
    int Find(char c, int from = 0) const {
        return m_d.indexOf(c, from);
    }
    int ReverseFind(char c) const {
        return m_d.lastIndexOf(c);
    }
    int Replace(const CString& from, const CString& to);
    char GetAt(int i) const {
        return m_d.at(i);
    }

    const char* GetString() const {
        return m_d.constData();
    }
    operator const char*() const {
        return m_d.constData();
    }
    const QByteArray& bytes() const {
        return m_d;
    }
    QByteArray& bytes() {
        return m_d;
    }
    QString toQString() const {
        return QString::fromUtf8(m_d);
    }
    std::string toStdString() const {
        return m_d.toStdString();
    }

    CString& operator+=(const CString& o) {
        m_d += o.m_d;
        return *this;
    }
    CString& operator+=(const char* o) {
        m_d += o;
        return *this;
    }
    CString& operator+=(char c) {
        m_d += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_d + b.m_d);
    }
    friend CString operator+(const CString& a, const char* b) {
        return CString(a.m_d + b);
    }
    friend CString operator+(const char* a, const CString& b) {
        return CString(a + b.m_d);
    }
    friend bool operator==(const CString& a, const CString& b) {
        return a.m_d == b.m_d;
    }
    friend bool operator!=(const CString& a, const CString& b) {
        return a.m_d != b.m_d;
    }
    friend bool operator==(const CString& a, const char* b) {
        return a.m_d == b;
    }
    friend bool operator!=(const CString& a, const char* b) {
        return a.m_d != b;
    }
    friend bool operator<(const CString& a, const CString& b) {
        return a.m_d < b.m_d;
    }

private:
    QByteArray m_d;
};

Q_DECLARE_METATYPE(CString)

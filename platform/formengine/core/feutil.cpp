#include "feutil.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

CString getCurTimeStr() {
    return CString(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
}

void GetCurTime(CString& out, int format) {
    const QDateTime now = QDateTime::currentDateTime();
    switch (format) {
    case 1:
        out = now.toString("yyyyMMddHHmmss");
        break;
    case 2:
        out = now.toString("yyyy-MM-dd");
        break;
    default:
        out = now.toString("yyyy-MM-dd HH:mm:ss");
        break;
    }
}

void getXMLDateTimeString(bool withMs, CString& out) {
    out = QDateTime::currentDateTime().toString(withMs ? "yyyy-MM-ddTHH:mm:ss.zzz"
                                                       : "yyyy-MM-ddTHH:mm:ss");
}

CString makeValidFilename(const CString& name) {
    QString s = name.toQString();
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    s.replace(bad, QStringLiteral("_"));
    return CString(s);
}

bool makeFolderExists(const CString& path) {
    const QString p = path.toQString();
    if (p.isEmpty())
        return false;
    QDir d(p);
    if (d.exists())
        return true;
#ifdef Q_OS_UNIX
    // Each missing level is made owner-only from the start, never widened later.
    const QString clean = QDir::cleanPath(QDir(p).absolutePath());
    int at = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
    while (at <= clean.size()) {
        int next = clean.indexOf(QLatin1Char('/'), at);
        if (next < 0)
            next = clean.size();
        const QByteArray level = QFile::encodeName(clean.left(next));
        if (!level.isEmpty() && ::mkdir(level.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
        at = next + 1;
    }
    return QDir(p).exists();
#else
    return QDir().mkpath(p);
#endif
}

bool makeOwnFolderExists(const CString& path) {
    if (!makeFolderExists(path))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path.toQString());
    struct stat st;
    // Only a real folder of this user is tightened; a link is left as it is.
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(native.constData(), S_IRWXU);
#endif
    return true;
}

int openOwnFileForWriting(const QString& path, bool append) {
    const QByteArray native = QFile::encodeName(path);
#ifdef Q_OS_UNIX
    // Without waiting: a pipe planted at the name would hold the open until someone reads it.
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK |
                              (append ? O_APPEND : O_TRUNC),
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        // What a pipe without a reader, a socket or a device gives: no regular file either.
        return errno == ENXIO ? kNotRegularFile : -1;
    struct stat st;
    int refused = 0;
    if (::fstat(fd, &st) != 0) {
        refused = -1;
    } else if (!S_ISREG(st.st_mode)) {
        refused = kNotRegularFile;
    } else {
        // Writes to the file wait as they always do.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            refused = -1;
    }
    if (refused < 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return refused;
    }
    // A log made by an earlier version may be readable by others.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    return fd;
#else
    Q_UNUSED(native);
    Q_UNUSED(append);
    return -1;
#endif
}

FILE* openOwnFileStream(const QString& path, bool append) {
    const int fd = openOwnFileForWriting(path, append);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, append ? "a" : "w");
    if (!f)
        ::close(fd);
    return f;
}

double myStringToDouble(const CString& text) {
    QByteArray b = text.bytes().trimmed();
    if (b.isEmpty())
        return 0.0;
    b.replace(",", "");
    b.replace("$", "");
    b = b.trimmed();
    // strtod takes the longest leading number and ignores the rest.
    const std::string s = b.toStdString();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v))
        return 0.0;
    return v;
}

bool checkEmail(const CString& email) {
    static const QRegularExpression re(QStringLiteral(
        "^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)*\\.[A-Za-z]{2,}$"));
    return re.match(email.toQString().trimmed()).hasMatch();
}

bool CheckSIN(const CString& sin) {
    QByteArray d = sin.bytes();
    d.replace(" ", "");
    d.replace("-", "");
    if (d.size() != 9)
        return false;
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        if (d[i] < '0' || d[i] > '9')
            return false;
        int v = d[i] - '0';
        if (i % 2 == 1) {
            v *= 2;
            if (v > 9)
                v -= 9;
        }
        sum += v;
    }
    return sum % 10 == 0;
}

int stricmp(const char* a, const char* b) {
    return qstricmp(a, b);
}

bool stringEndwith(const CString& text, const CString& end, bool caseSensitive) {
    return text.toQString().endsWith(end.toQString(),
                                     caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

CString sha1Hex(const QByteArray& data) {
    return CString(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

CString sha256Hex(const QByteArray& data) {
    return CString(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

CString base64Encode(const QByteArray& data) {
    return CString(data.toBase64());
}

QByteArray base64Decode(const CString& text) {
    return QByteArray::fromBase64(text.bytes());
}

CString expandTemplate(const CString& tmpl, const std::map<std::string, std::string>& keys) {
    const QByteArray& in = tmpl.bytes();
    QByteArray out;
    out.reserve(in.size());
    int i = 0;
    while (i < in.size()) {
        if (in.at(i) == '$' && i + 2 < in.size() && in.at(i + 1) == '$' && in.at(i + 2) == '(') {
            const int close = in.indexOf(')', i + 3);
            if (close > 0) {
                const std::string key = in.mid(i + 3, close - i - 3).toStdString();
                auto it = keys.find(key);
                if (it != keys.end())
                    out.append(it->second.data(), int(it->second.size()));
                i = close + 1;
                continue;
            }
        }
        out.append(in.at(i));
        ++i;
    }
    return CString(out);
}

int dateYear(const QDate& d) {
    if (!d.isValid())
        return 0;
    // Days from 1 March of year 0 of the Gregorian calendar, counted in 400-year eras; dates
    // from year 1 on only, where QDate counts years the same way (it has no year 0).
    const qint64 z = d.toJulianDay() - 1721120;
    if (z < 366)
        return d.year();
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 month = (5 * dayOfYear + 2) / 153; // 0 is March
    return int(yearOfEra + era * 400 + (month >= 10 ? 1 : 0));
}

double roundDollar(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

CPostCodeInfo& CPostCodeInfo::GetInstance() {
    static CPostCodeInfo info;
    return info;
}

bool CPostCodeInfo::IsPostCodeFromProv(const CString& code, unsigned province) const {
    // District letters by province number (1 AB ... 13 YT).
    static const char* const kLetters[14] = {"",  "T", "V",     "R", "E",   "A", "B",
                                             "X", "X", "KLMNP", "C", "GHJ", "S", "Y"};
    if (province < 1 || province > 13 || code.IsEmpty())
        return false;
    const char first = char(QChar::fromLatin1(code.GetAt(0)).toUpper().toLatin1());
    return std::strchr(kLetters[province], first) != nullptr && first != '\0';
}

QString javaStringLiteral(const char* utf8) {
    const QString text = QString::fromUtf8(utf8);
    QString out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        }
    }
    out += '"';
    return out;
}

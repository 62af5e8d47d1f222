#include "crafilingpost.h"

#include "qwebclient.h"
#include "tabwndapp.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace crafiling {

CString serviceAddress(const CString& host, const char* path) {
    CString url;
    url.Format("%s%s%s", "https://", host.GetString(), path);
    return url;
}

PostOutcome postSoapRequest(const CString& host, const char* path, const char* contentType,
                            const CString& envelope, CString& reply) {
    const CString url = serviceAddress(host, path);
    QWebClient client(url, false);
    if (client.postSoapXML(envelope, contentType, reply))
        return PostOk;
    // A SOAP 1.1 server sends its faults with status 500: the fault is the reply.
    if (client.outcome() == QWebClient::HttpError && client.httpStatus() == 500 && !reply.IsEmpty())
        return PostOk;
    return PostFailed;
}

ResultLog::ResultLog() = default;

ResultLog::~ResultLog() {
    close();
}

bool ResultLog::open(const QString& path) {
    close();
    const QByteArray name = QFile::encodeName(path);
#ifdef Q_OS_UNIX
    // The log may hold requests of test filings: only the owner reads it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    m_file = ::fdopen(fd, "w");
    if (!m_file)
        ::close(fd);
#else
    m_file = std::fopen(name.constData(), "wt");
    if (m_file)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
#endif
    return m_file != nullptr;
}

bool ResultLog::openFilingResult() {
    TabWndApp* app = TabWndApp::getMainApp();
    if (!app)
        return false;
    CString path;
    app->getFilingLogFilePath(path, 1);
    return open(path.toQString());
}

void ResultLog::write(const QByteArray& text) {
    if (m_file && !text.isEmpty())
        std::fwrite(text.constData(), 1, size_t(text.size()), m_file);
}

void ResultLog::writeLine(const QByteArray& text) {
    write(text + '\n');
}

void ResultLog::flush() {
    if (m_file)
        std::fflush(m_file);
}

void ResultLog::close() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

QByteArray maskRequestForLog(const QByteArray& request) {
    QString text = QString::fromUtf8(request);
    // <prefix:Name attributes>value</ : group 1 the opening tag, group 3 the value.
    static const QRegularExpression secret(
        QStringLiteral("(<([A-Za-z0-9_.-]+:)?(PasswordID|[A-Za-z0-9_]*AccessCode)(\\s[^>]*)?>)"
                       "([^<]*)(?=</)"));
    static const QRegularExpression sin(
        QStringLiteral("(<([A-Za-z0-9_.-]+:)?[A-Za-z0-9_]*SocialInsuranceNumber(\\s[^>]*)?>)"
                       "([^<]*)(?=</)"));
    text.replace(secret, QStringLiteral("\\1********"));

    QString out;
    int last = 0;
    auto it = sin.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString digits;
        for (const QChar c : m.captured(4))
            if (c.isDigit())
                digits += c;
        out += text.midRef(last, m.capturedStart(4) - last);
        out += QStringLiteral("******") + digits.right(3);
        last = m.capturedEnd(4);
    }
    out += text.midRef(last);
    return out.toUtf8();
}

void wipePasswords(std::map<std::string, std::string>& keys) {
    for (const char* key : {"password", "efpasd"}) {
        auto it = keys.find(key);
        if (it != keys.end())
            std::fill(it->second.begin(), it->second.end(), '\0');
    }
}

} // namespace crafiling

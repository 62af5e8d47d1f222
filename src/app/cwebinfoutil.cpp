#include "cwebinfoutil.h"

#include "mywaitcursor.h"
#include "tabwndapp.h"

#include <QFileInfo>

#include <climits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads "<code> <word>" as the reply format gives it: optional leading white space, a signed
// decimal number, white space, then the word up to the next white space. False when the text
// does not begin with a number that fits an int; the word is empty when none follows.
bool readCodeAndWord(const QByteArray& text, int& code, QByteArray& word) {
    const int n = text.size();
    int i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const int digitsFrom = i;
    long long value = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
        ++i;
    }
    if (i == digitsFrom)
        return false;
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    code = static_cast<int>(value);

    while (i < n && isBlank(text[i]))
        ++i;
    const int wordFrom = i;
    while (i < n && !isBlank(text[i]))
        ++i;
    word = text.mid(wordFrom, i - wordFrom);
    return true;
}

CString webServerHost() {
    const TabWndApp* app = TabWndApp::getMainApp();
    return app ? app->m_config.VarnookWebServer : CString();
}

} // namespace

CWebInfoUtil::CWebInfoUtil() = default;
CWebInfoUtil::~CWebInfoUtil() = default;

int CWebInfoUtil::getInfoByTwoKeyWords(const char* kw1, const char* kw2, CString& answer) {
    return getInfoByTwoKeyWords(webServerHost(), kw1, kw2, answer);
}

int CWebInfoUtil::getInfoByTwoKeyWords(const CString& host, const char* kw1, const char* kw2,
                                       CString& answer, RequestCancel* cancel) {
    CString url;
    url.Format("https://%s%s", host.GetString(), kInfoPagePath);
    QWebClient client(url, false);
    client.setCancel(cancel);
    client.addQueryItem("kw1", kw1 ? kw1 : "");
    client.addQueryItem("kw2", kw2 ? kw2 : "");
    CString reply;
    // The body of an error status is the server's error page, not an answer.
    if (!client.post(reply)) {
        reply.Empty();
        TabWndApp::runLog(QStringLiteral("Information page request failed: ") +
                          client.errorText().toQString());
    }

    int code = -1;
    QByteArray word;
    if (!readCodeAndWord(reply.bytes(), code, word))
        return -1;
    if ((code == 199 || code == 200 || code == 201) && word.size() <= kMaxAnswerLength)
        answer = CString(word);
    return code;
}

QString CWebInfoUtil::uploadName(const QString& filePath, const QDateTime& now) {
    return now.toString(QStringLiteral("MMddHHmm")) + QLatin1Char('-') +
           QFileInfo(filePath).fileName();
}

QWebClient::Outcome CWebInfoUtil::sendFileForHelp(const QString& filePath, const QString& email,
                                                  const QString& message, const QDateTime& now,
                                                  QString* reason) {
    CString url;
    url.Format("https://%s%s", webServerHost().GetString(), kUploadPagePath);
    QWebClient client(url, CString(filePath), CString(uploadName(filePath, now)), "file");
    client.addQueryItem("email", CString(email));
    client.addQueryItem("msg", CString(TabWndApp::s_appTitle + QLatin1Char('\n') + message));
    client.addQueryItem("path", CString(filePath));
    MyWaitCursor wait;
    CString reply;
    if (!client.post(reply)) {
        TabWndApp::runLog(QStringLiteral("Support upload failed: ") +
                          client.errorText().toQString());
        if (reason)
            *reason = client.errorText().toQString();
    }
    return client.outcome();
}

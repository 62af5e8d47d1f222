#pragma once

#include "cstring.h"
#include "qwebclient.h"

#include <QDateTime>
#include <QString>

class RequestCancel;

// Client of the product's web server (host: the configuration value VarnookWebServer): its
// information page, which takes two keywords and answers with a status code and one word, and
// its support upload page. Every request is one synchronous HTTPS post with the peer's
// certificate verified.
class CWebInfoUtil {
public:
    CWebInfoUtil();
    virtual ~CWebInfoUtil();
    CWebInfoUtil(const CWebInfoUtil&) = delete;
    CWebInfoUtil& operator=(const CWebInfoUtil&) = delete;

    // Posts "kw1" and "kw2" (UTF-8) to the information page and reads the reply as a decimal
    // status code, white space and one word. Returns the status code; the answer is set to the
    // word only for 199, 200 and 201. -1 when the reply does not begin with a number (also when
    // the post failed, so that no reply came).
    int getInfoByTwoKeyWords(const char* kw1, const char* kw2, CString& answer);
    // The same against the given host; safe to call from a worker thread, where cancel (when
    // given) stops the request from another thread. A failed post is written to the run log
    // with its reason.
    int getInfoByTwoKeyWords(const CString& host, const char* kw1, const char* kw2, CString& answer,
                             RequestCancel* cancel = nullptr);

    // Posts the return file at filePath to the support upload page as a multipart form: the
    // file as the part "file" under uploadName(filePath, now), then the items "email", "msg"
    // (the edition title, a line feed and the message) and "path" (filePath). Runs under a
    // wait cursor. Returns the web client's outcome: QWebClient::Ok when the server took it;
    // otherwise reason (when given) says why, as the run log does. The caller asks for the
    // e-mail and the message first and tells the user the outcome.
    static QWebClient::Outcome sendFileForHelp(const QString& filePath, const QString& email,
                                               const QString& message,
                                               const QDateTime& now = QDateTime::currentDateTime(),
                                               QString* reason = nullptr);
    // "MMddHHmm-" of the time followed by the file's name without its folder.
    static QString uploadName(const QString& filePath, const QDateTime& now);

    static constexpr const char* kInfoPagePath = "/phpproj/kelvo/info/pelloryinfo.php";
    static constexpr const char* kUploadPagePath = "/php/fileupload2.php";
    // Longest answer word taken; a longer word is no answer.
    static constexpr int kMaxAnswerLength = 255;
};

#pragma once

#include "fakehttpsserver.h"

#include <QByteArray>
#include <QList>

// The Tresko e-signature service as the program meets it, answered by a FakeHttpsServer (which
// records every request): "/api/user/login", "/api/signature-requests" (Basic, multipart),
// "/api/signature-requests/<id>" (Bearer) and "/api/filing" (Basic). A request without the
// expected authorisation gets 401; an unknown path 404.
class FakeTreskoService {
public:
    // Installs itself as the server's handler; the server outlives this object's use.
    explicit FakeTreskoService(FakeHttpsServer& server);

    // The account whose Basic credential the service accepts.
    void setAccount(const QByteArray& email, const QByteArray& password);
    // The token "/api/user/login" hands out and the Bearer requests must carry.
    void setToken(const QByteArray& token) { m_token = token; }

    // Replies per path (status and JSON body).
    void setLoginReply(int status, const QByteArray& body);
    void setSignatureReply(int status, const QByteArray& body);
    void setSignatureStatusReply(int status, const QByteArray& body);
    void setFilingReply(int status, const QByteArray& body);
    // A filing reply of exactly n characters (a JSON object padded with blanks).
    void setFilingReplyLength(int n);
    // No answer at all to "/api/filing" (the client times out).
    void setFilingSilent(bool silent) { m_filingSilent = silent; }

    // The requests received on one path (a "/api/signature-requests/" prefix for the status
    // requests), in order.
    QList<FakeRequest> requestsTo(const QByteArray& path) const;

    FakeHttpsServer& server() { return m_server; }

private:
    struct Reply {
        int status = 200;
        QByteArray body;
    };
    FakeResponse answer(const FakeRequest& request) const;
    bool basicOk(const FakeRequest& request) const;
    bool bearerOk(const FakeRequest& request) const;

    FakeHttpsServer& m_server;
    QByteArray m_basic;
    QByteArray m_token = "tok-1";
    Reply m_login{200, R"({"access_token":"tok-1"})"};
    Reply m_signature{200, R"({"id":"sr-1"})"};
    Reply m_signatureStatus{200, R"({"status":"pending"})"};
    Reply m_filing{200, R"({"ok":true})"};
    bool m_filingSilent = false;
};

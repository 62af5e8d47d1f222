#pragma once

#include "fakehttpsserver.h"

#include <QByteArray>
#include <QList>

// The CRA's T1013 (TRIS) and pre-authorised debit services as the program meets them, answered
// by a FakeHttpsServer, which records every request. Each service answers from a reply file
// of its folder (cra/t1013/<name>.txt, cra/pad/<name>.txt): the SOAP document with the
// multipart text around it that the CRA sends. A request whose EFILER number or password is
// not the account's gets a SOAP fault with status 500; an unknown path 404.
class FakeCraFormService {
public:
    static constexpr const char* kT1013Path = "/ebci/tdws/esub/services/TRISWebService";
    static constexpr const char* kPadPath = "/ebci/rjpt/epads_ws/services/PadService";

    // Installs itself as the server's handler; the server outlives this object's use.
    explicit FakeCraFormService(FakeHttpsServer& server);

    void setAccount(const QByteArray& efilerId, const QByteArray& password);
    // The reply file of each service ("accepted" unless set) and the status sent with it.
    void setT1013Reply(const QByteArray& name, int status = 200);
    void setPadReply(const QByteArray& name, int status = 200);

    // The text of a reply file; empty when there is none.
    static QByteArray replyFile(const QByteArray& service, const QByteArray& name);

    QList<FakeRequest> requestsTo(const QByteArray& path) const;
    FakeHttpsServer& server() { return m_server; }

private:
    struct Reply {
        QByteArray name = "accepted";
        int status = 200;
    };
    FakeResponse answer(const FakeRequest& request) const;
    bool accountOk(const QByteArray& body, const char* idTag, const char* passwordTag) const;

    FakeHttpsServer& m_server;
    QByteArray m_efilerId;
    QByteArray m_password;
    Reply m_t1013;
    Reply m_pad;
};

#pragma once

#include "fakehttpsserver.h"

#include <QByteArray>
#include <QList>

// The CRA's NETFILE service as the program meets it, answered by a FakeHttpsServer (which
// records every request): one path, "/ebci/pfno/ws/services/FileReturnService", that takes the
// terms requests ("TermsAndConditionsRequest", "RefileTermsAndConditionsRequest") and the
// return requests ("FileReturnRequest"). Another path gets 404.
class FakeNetfileService {
public:
    // Installs itself as the server's handler.
    explicit FakeNetfileService(FakeHttpsServer& server);

    static const QByteArray kPath;

    // Replies (status and SOAP body); the defaults are a terms reply with a link and one
    // "REFILE" in its text, and an accepted return with confirmation code "NF2022-0001".
    void setTermsReply(int status, const QByteArray& body);
    void setReturnReply(int status, const QByteArray& body);

    // The default replies, and ready-made replies of the other kinds.
    static QByteArray termsReply(const QByteArray& linkText, const QByteArray& linkTarget,
                                 const QList<QByteArray>& lines);
    static QByteArray acceptedReply(const QByteArray& resultCode, const QByteArray& confirmation,
                                    const QList<QByteArray>& lines);
    static QByteArray rejectedReply(const QByteArray& resultCode, const QByteArray& message);
    static QByteArray processingErrorReply(const QByteArray& resultCode, const QByteArray& message,
                                           const QByteArray& clue, const QByteArray& clueMessage);
    static QByteArray faultReply(const QByteArray& faultString);

    // The requests received, by kind.
    QList<FakeRequest> termsRequests() const;
    QList<FakeRequest> returnRequests() const;

private:
    struct Reply {
        int status = 200;
        QByteArray body;
    };
    FakeResponse answer(const FakeRequest& request) const;

    FakeHttpsServer& m_server;
    Reply m_terms;
    Reply m_return;
};

#pragma once

#include "fakehttpsserver.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The CRA's SOAP filing services as the program meets them, answered by a FakeHttpsServer (which
// records every request with its headers and exact body bytes).
//
// Each path has a route: the reply body, content type, status and an optional delay, or no
// answer at all. A path without a route gets 404. Replies are usually fixtures, files under
// tests/fakes/cra/<service>/<case>.xml; a service is a folder (efile, t1135, ...), so a new
// service needs only a folder of fixtures and a setRoute call.
//
// Typical use:
//     FakeCraService cra(server);
//     cra.setFixture(FakeCraService::kEfilePath, "efile", "accepted_180");
//     ... run the request against the server's host ...
//     QCOMPARE(cra.requestsTo(FakeCraService::kEfilePath).size(), 1);
class FakeCraService {
public:
    static constexpr const char* kEfilePath = "/ebci/pfeo/ws/services/FileReturnService";
    static constexpr const char* kT1135Path = "/ebci/efes/frrms/ws/services/FileFormService";
    static constexpr const char* kT1013Path = "/ebci/tdws/esub/services/TRISWebService";
    static constexpr const char* kPadPath = "/ebci/rjpt/epads_ws/services/PadService";
    static constexpr const char* kNetfilePath = "/ebci/pfno/ws/services/FileReturnService";

    struct Route {
        QByteArray body;
        QByteArray contentType = "text/xml; charset=UTF-8";
        int status = 200;
        int delayMs = 0;     // the answer waits this long
        bool silent = false; // never answered (the client's time-out ends it)
    };

    // Installs itself as the server's handler; the server outlives this object's use.
    explicit FakeCraService(FakeHttpsServer& server);

    // The route of a path (replacing an earlier one).
    void setRoute(const QByteArray& path, const Route& route);
    // A 200 reply with the body.
    void setReply(const QByteArray& path, const QByteArray& body);
    // A 200 reply with the fixture; false (route unchanged) when the fixture cannot be read.
    bool setFixture(const QByteArray& path, const QString& service, const QString& caseName);
    // No answer on the path.
    void setSilent(const QByteArray& path);
    void clearRoutes() { m_routes.clear(); }

    // The folder of the fixtures (tests/fakes/cra in the source tree).
    static QString fixtureRoot();
    // tests/fakes/cra/<service>/<caseName>.xml; empty when it cannot be read.
    static QByteArray fixture(const QString& service, const QString& caseName);
    // The case names of a service's fixtures, sorted.
    static QStringList fixtureCases(const QString& service);

    // The requests received on a path, in order.
    QList<FakeRequest> requestsTo(const QByteArray& path) const;
    const QList<FakeRequest>& requests() const { return m_server.requests(); }
    void clearRequests() { m_server.clearRequests(); }

    FakeHttpsServer& server() { return m_server; }

private:
    FakeResponse answer(const FakeRequest& request) const;

    FakeHttpsServer& m_server;
    QHash<QByteArray, Route> m_routes;
};

#include "fakecraservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FakeCraService::FakeCraService(FakeHttpsServer& server) : m_server(server) {
    m_server.setHandler([this](const FakeRequest& request) { return answer(request); });
}

void FakeCraService::setRoute(const QByteArray& path, const Route& route) {
    m_routes.insert(path, route);
}

void FakeCraService::setReply(const QByteArray& path, const QByteArray& body) {
    Route r;
    r.body = body;
    setRoute(path, r);
}

bool FakeCraService::setFixture(const QByteArray& path, const QString& service,
                                const QString& caseName) {
    const QString file = QDir(fixtureRoot()).filePath(service + '/' + caseName + ".xml");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    setReply(path, f.readAll());
    return true;
}

void FakeCraService::setSilent(const QByteArray& path) {
    Route r;
    r.silent = true;
    setRoute(path, r);
}

QString FakeCraService::fixtureRoot() {
    return QStringLiteral(VARNOOK_CRA_FIXTURES);
}

QByteArray FakeCraService::fixture(const QString& service, const QString& caseName) {
    QFile f(QDir(fixtureRoot()).filePath(service + '/' + caseName + ".xml"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList FakeCraService::fixtureCases(const QString& service) {
    QStringList names;
    const QFileInfoList files = QDir(QDir(fixtureRoot()).filePath(service))
                                    .entryInfoList({"*.xml"}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files)
        names << fi.completeBaseName();
    return names;
}

QList<FakeRequest> FakeCraService::requestsTo(const QByteArray& path) const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : m_server.requests())
        if (r.path() == path)
            out << r;
    return out;
}

FakeResponse FakeCraService::answer(const FakeRequest& request) const {
    const auto it = m_routes.constFind(request.path());
    if (it == m_routes.constEnd())
        return FakeResponse::text(404, "no such service");
    const Route& route = it.value();
    if (route.silent)
        return FakeResponse::noAnswer();
    FakeResponse r = FakeResponse::text(route.status, route.body, route.contentType);
    r.delayMs = route.delayMs;
    return r;
}

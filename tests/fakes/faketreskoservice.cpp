#include "faketreskoservice.h"

namespace {
FakeResponse json(int status, const QByteArray& body) {
    FakeResponse r = FakeResponse::text(status, body, "application/json");
    return r;
}
const QByteArray kStatusPrefix = "/api/signature-requests/";
} // namespace

FakeTreskoService::FakeTreskoService(FakeHttpsServer& server) : m_server(server) {
    m_server.setHandler([this](const FakeRequest& r) { return answer(r); });
}

void FakeTreskoService::setAccount(const QByteArray& email, const QByteArray& password) {
    m_basic = "Basic " + (email + ':' + password).toBase64();
}

void FakeTreskoService::setLoginReply(int status, const QByteArray& body) {
    m_login = {status, body};
}

void FakeTreskoService::setSignatureReply(int status, const QByteArray& body) {
    m_signature = {status, body};
}

void FakeTreskoService::setSignatureStatusReply(int status, const QByteArray& body) {
    m_signatureStatus = {status, body};
}

void FakeTreskoService::setFilingReply(int status, const QByteArray& body) {
    m_filing = {status, body};
}

void FakeTreskoService::setFilingReplyLength(int n) {
    QByteArray body = "{}";
    if (n > 2)
        body.insert(1, QByteArray(n - 2, ' '));
    m_filing = {200, body.left(n)};
}

bool FakeTreskoService::basicOk(const FakeRequest& r) const {
    return !m_basic.isEmpty() && r.header("Authorization") == m_basic;
}

bool FakeTreskoService::bearerOk(const FakeRequest& r) const {
    return r.header("Authorization") == "Bearer " + m_token;
}

FakeResponse FakeTreskoService::answer(const FakeRequest& r) const {
    const QByteArray path = r.path();
    const FakeResponse denied = json(401, R"({"error":"unauthorized"})");
    if (r.method != "POST")
        return json(405, R"({"error":"method"})");
    if (path == "/api/user/login")
        return json(m_login.status, m_login.body);
    if (path == "/api/signature-requests")
        return basicOk(r) ? json(m_signature.status, m_signature.body) : denied;
    if (path.startsWith(kStatusPrefix) && path.size() > kStatusPrefix.size())
        return bearerOk(r) ? json(m_signatureStatus.status, m_signatureStatus.body) : denied;
    if (path == "/api/filing") {
        if (m_filingSilent)
            return FakeResponse::noAnswer();
        return basicOk(r) ? json(m_filing.status, m_filing.body) : denied;
    }
    return json(404, R"({"error":"not found"})");
}

QList<FakeRequest> FakeTreskoService::requestsTo(const QByteArray& path) const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : m_server.requests())
        if (r.path() == path || (path == kStatusPrefix && r.path().startsWith(kStatusPrefix)))
            out.append(r);
    return out;
}

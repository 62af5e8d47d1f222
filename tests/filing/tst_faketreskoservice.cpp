#include "faketreskoservice.h"
#include "qwebclient.h"
#include "testca.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QByteArray kBasic = QByteArray("pat@example.ca:pw").toBase64();
} // namespace

// The fake e-signature service that later tests post to: what it accepts, refuses and records.
class TstFakeTreskoService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void authorisationPerPath_data();
    void authorisationPerPath();
    void uploadIsRecordedWithItsFields();

private:
    bool post(const QByteArray& path, const char* credential, const char* scheme, CString& reply,
              int& status);

    std::unique_ptr<TestCA> m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
    std::unique_ptr<FakeTreskoService> m_tresko;
    QTemporaryDir m_dir;
};

void TstFakeTreskoService::initTestCase() {
    m_ca = std::make_unique<TestCA>();
    QVERIFY2(m_ca->isValid(), qPrintable(m_ca->errorText()));
    m_server = std::make_unique<FakeHttpsServer>(m_ca->serverCertPath(), m_ca->serverKeyPath());
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
    QVERIFY(QWebClient::setExtraCaCertificatesFile(m_ca->caCertPath()));
    m_tresko = std::make_unique<FakeTreskoService>(*m_server);
    m_tresko->setAccount("pat@example.ca", "pw");
    m_tresko->setToken("tok-7");
}

void TstFakeTreskoService::init() {
    m_server->clearRequests();
}

bool TstFakeTreskoService::post(const QByteArray& path, const char* credential, const char* scheme,
                                CString& reply, int& status) {
    QWebClient client(CString(m_server->baseUrl().toUtf8() + path), false);
    client.addQueryItem("sw", "T1QB2022");
    const bool ok = client.post(reply, credential, scheme);
    status = client.httpStatus();
    return ok;
}

void TstFakeTreskoService::authorisationPerPath_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("credential");
    QTest::addColumn<QByteArray>("scheme");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("login") << QByteArray("/api/user/login") << QByteArray() << QByteArray("Basic")
                           << 200 << QByteArray(R"({"access_token":"tok-1"})");
    QTest::newRow("signature, Basic")
        << QByteArray("/api/signature-requests") << kBasic << QByteArray("Basic") << 200
        << QByteArray(R"({"id":"sr-1"})");
    QTest::newRow("signature, no account")
        << QByteArray("/api/signature-requests") << QByteArray() << QByteArray("Basic") << 401
        << QByteArray(R"({"error":"unauthorized"})");
    QTest::newRow("status, Bearer")
        << QByteArray("/api/signature-requests/sr-1") << QByteArray("tok-7") << QByteArray("Bearer")
        << 200 << QByteArray(R"({"status":"pending"})");
    QTest::newRow("status, wrong token")
        << QByteArray("/api/signature-requests/sr-1") << QByteArray("tok-1") << QByteArray("Bearer")
        << 401 << QByteArray(R"({"error":"unauthorized"})");
    QTest::newRow("status, Basic instead of Bearer")
        << QByteArray("/api/signature-requests/sr-1") << kBasic << QByteArray("Basic") << 401
        << QByteArray(R"({"error":"unauthorized"})");
    QTest::newRow("filing, Basic") << QByteArray("/api/filing") << kBasic << QByteArray("Basic")
                                   << 200 << QByteArray(R"({"ok":true})");
    QTest::newRow("filing, wrong password")
        << QByteArray("/api/filing") << QByteArray("cGF0QGV4YW1wbGUuY2E6eA==")
        << QByteArray("Basic") << 401 << QByteArray(R"({"error":"unauthorized"})");
    QTest::newRow("unknown path") << QByteArray("/api/other") << kBasic << QByteArray("Basic")
                                  << 404 << QByteArray(R"({"error":"not found"})");
}

void TstFakeTreskoService::authorisationPerPath() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, credential);
    QFETCH(QByteArray, scheme);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    CString body;
    int got = 0;
    QCOMPARE(post(path, credential.isEmpty() ? nullptr : credential.constData(), scheme.constData(),
                  body, got),
             status == 200);
    QCOMPARE(got, status);
    QCOMPARE(body.bytes(), reply);
    // Every request is recorded, refused or not.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_tresko
                 ->requestsTo(path.startsWith("/api/signature-requests/")
                                  ? QByteArray("/api/signature-requests/")
                                  : path)
                 .size(),
             1);
}

void TstFakeTreskoService::uploadIsRecordedWithItsFields() {
    const QString pdf = m_dir.filePath(QStringLiteral("t183.pdf"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 signed form");
    f.close();
    QWebClient client(CString(m_server->baseUrl().toUtf8() + "/api/signature-requests"),
                      CString(pdf), "T183.pdf", "file");
    client.addQueryItem("form", "T183");
    CString reply;
    QVERIFY(client.post(reply, kBasic.constData()));
    const QList<FakeRequest> seen = m_tresko->requestsTo("/api/signature-requests");
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen[0].parseError.isEmpty());
    QCOMPARE(seen[0].field("form"), QByteArray("T183"));
    const FakeRequest::Part* file = seen[0].part("file");
    QVERIFY(file);
    QCOMPARE(file->fileName, QByteArray("T183.pdf"));
    QCOMPARE(file->data, QByteArray("%PDF-1.4 signed form"));
}

QTEST_GUILESS_MAIN(TstFakeTreskoService)
#include "tst_faketreskoservice.moc"

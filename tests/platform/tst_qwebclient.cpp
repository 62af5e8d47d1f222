#include "fakehttpsserver.h"
#include "qwebclient.h"
#include "testca.h"
#include "testhome.h"

#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Every message Qt or the client writes while a test runs.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_messages << text;
}

const char kPassword[] = "S3cr3t-Pa55w0rd!";
const char kToken[] = "eyJ0b2tlbi1zZWNyZXQtdmFsdWU";

QByteArray basicCredential() {
    return QByteArray("preparer@example.ca:").append(kPassword).toBase64();
}

} // namespace

class TstQWebClient : public QObject {
    Q_OBJECT
public:
    explicit TstQWebClient(const QString& home) : m_home(home) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formItemsArePostedInOrder();
    void multipartUploadFieldByField_data();
    void multipartUploadFieldByField();
    void unreadableUploadFileSendsNothing();
    void soapBodyAndContentType_data();
    void soapBodyAndContentType();
    void authorisationHeader_data();
    void authorisationHeader();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void caFileMustBeSmallRegularFile_data();
    void caFileMustBeSmallRegularFile();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();
    void trustComesOnlyFromConfiguration();
    void errorStatusIsReported_data();
    void errorStatusIsReported();
    void redirects();
    void onlyHttpsAddresses_data();
    void onlyHttpsAddresses();
    void worksFromWorkerThread();
    void secretsAreWrittenNowhere();

private:
    QString url(const char* path) const { return m_server->baseUrl() + path; }

    QString m_home;
    std::unique_ptr<TestCA> m_ca;
    std::unique_ptr<TestCA> m_rogueCa;
    QString m_otherHostCert, m_otherHostKey;
    std::unique_ptr<FakeHttpsServer> m_server;
};

void TstQWebClient::initTestCase() {
    m_ca = std::make_unique<TestCA>();
    QVERIFY2(m_ca->isValid(), qPrintable(m_ca->errorText()));
    m_rogueCa = std::make_unique<TestCA>("Unknown CA");
    QVERIFY2(m_rogueCa->isValid(), qPrintable(m_rogueCa->errorText()));
    QVERIFY2(m_ca->issueServerCertificate("other", "other.example", {"DNS:other.example"},
                                          &m_otherHostCert, &m_otherHostKey),
             qPrintable(m_ca->errorText()));
    QVERIFY(QWebClient::setExtraCaCertificatesFile(m_ca->caCertPath()));
}

void TstQWebClient::init() {
    m_server = std::make_unique<FakeHttpsServer>(m_ca->serverCertPath(), m_ca->serverKeyPath());
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
}

void TstQWebClient::cleanup() {
    m_server.reset();
}

void TstQWebClient::formItemsArePostedInOrder() {
    m_server->setHandler(
        [](const FakeRequest&) { return FakeResponse::text(200, "200 20230418"); });
    QWebClient client(CString(url("/phpproj/info.php").toUtf8()), false);
    client.addQueryItem("kw1", "VI1E-2022");
    client.addQueryItem("kw2", "latest");
    client.addQueryItem("odd", "a&b=c +d%");
    client.addQueryItem("name", "Émilie Côté");
    client.addQueryItem("empty", "");
    CString reply;
    QVERIFY2(client.post(reply), client.errorText());
    QCOMPARE(client.outcome(), QWebClient::Ok);
    QCOMPARE(client.httpStatus(), 200);
    QCOMPARE(reply, CString("200 20230418"));
    QVERIFY(client.errorText().IsEmpty());

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/phpproj/info.php"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(!r.hasHeader("Authorization"));
    QCOMPARE(r.fieldNames(), QList<QByteArray>({"kw1", "kw2", "odd", "name", "empty"}));
    QCOMPARE(r.field("kw1"), QByteArray("VI1E-2022"));
    QCOMPARE(r.field("odd"), QByteArray("a&b=c +d%"));
    QCOMPARE(r.field("name"), QString("Émilie Côté").toUtf8());
    QCOMPARE(r.field("empty"), QByteArray());
}

void TstQWebClient::multipartUploadFieldByField_data() {
    QTest::addColumn<QByteArray>("uploadName");
    QTest::addColumn<QByteArray>("expectedName");
    QTest::newRow("return file") << QByteArray("03071405-Smith.r22")
                                 << QByteArray("03071405-Smith.r22");
    QTest::newRow("accented") << QString("03071405-Côté.r22").toUtf8()
                              << QString("03071405-Côté.r22").toUtf8();
    // A quote or a line break in a name must not end the part header or add one.
    QTest::newRow("quote and line break")
        << QByteArray("a\"b\r\nX-Injected: 1.r22") << QByteArray("a%22b%0D%0AX-Injected: 1.r22");
}

void TstQWebClient::multipartUploadFieldByField() {
    QFETCH(QByteArray, uploadName);
    QFETCH(QByteArray, expectedName);

    QTemporaryDir dir;
    const QString path = dir.filePath("Smith.r22");
    QByteArray content("VNK\0\x01\x02\r\n--\r\n", 13);
    for (int i = 0; i < 256; ++i)
        content += char(i);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QWebClient client(CString(url("/php/fileupload2.php").toUtf8()), CString(path.toUtf8()),
                      CString(uploadName), "file");
    client.addQueryItem("email", "client@example.ca");
    client.addQueryItem("msg", "Varnook 2022 - Testing\nPlease help, the T2125 is odd.");
    client.addQueryItem("path", CString(path.toUtf8()));
    CString reply;
    QVERIFY2(client.post(reply), client.errorText());
    QCOMPARE(reply, CString("ok"));

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/php/fileupload2.php"));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY2(r.parseError.isEmpty(), qPrintable(r.parseError));
    QVERIFY(!r.hasHeader("X-Injected"));

    QCOMPARE(r.parts.size(), 4);
    QCOMPARE(r.fieldNames(), QList<QByteArray>({"email", "msg", "path"}));
    QCOMPARE(r.field("email"), QByteArray("client@example.ca"));
    QCOMPARE(r.field("msg"), QByteArray("Varnook 2022 - Testing\nPlease help, the T2125 is odd."));
    QCOMPARE(r.field("path"), path.toUtf8());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!r.parts[i].hasFileName);
        QVERIFY(r.parts[i].contentType.isEmpty());
    }
    const FakeRequest::Part* file = r.part("file");
    QVERIFY(file);
    QVERIFY(file->hasFileName);
    QCOMPARE(file->fileName, expectedName);
    QCOMPARE(file->data, content);
    QVERIFY(!file->contentType.isEmpty());
    QCOMPARE(file->headers.size(), 2); // Content-Disposition and Content-Type only
}

void TstQWebClient::unreadableUploadFileSendsNothing() {
    QWebClient client(CString(url("/php/fileupload2.php").toUtf8()), "/nonexistent/x.r22", "x.r22",
                      "file");
    client.addQueryItem("email", "client@example.ca");
    CString reply("stale");
    QVERIFY(!client.post(reply));
    QCOMPARE(client.outcome(), QWebClient::BadRequest);
    QVERIFY(reply.IsEmpty());
    QVERIFY(!client.errorText().IsEmpty());
    QCOMPARE(m_server->connectionCount(), 0);
}

void TstQWebClient::soapBodyAndContentType_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("expectedBody");
    const QString xml =
        "<?xml version=\"1.0\"?>\r\n<soapenv:Envelope><n>Côté</n></soapenv:Envelope>";
    QTest::newRow("utf-8") << QByteArray("text/xml; charset=UTF-8") << xml.toUtf8();
    QTest::newRow("latin-1") << QByteArray("text/xml; charset=ISO-8859-1") << xml.toLatin1();
}

void TstQWebClient::soapBodyAndContentType() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, expectedBody);
    const QByteArray answer = "<soapenv:Envelope><r>é</r></soapenv:Envelope>";
    m_server->setHandler(
        [&](const FakeRequest&) { return FakeResponse::text(200, answer, "text/xml"); });
    const QString xml =
        "<?xml version=\"1.0\"?>\r\n<soapenv:Envelope><n>Côté</n></soapenv:Envelope>";

    QWebClient client(CString(url("/ebci/pfeo/ws/services/FileReturnService").toUtf8()), false);
    CString reply;
    QVERIFY2(client.postSoapXML(CString(xml), contentType.constData(), reply), client.errorText());
    QCOMPARE(reply.bytes(), answer); // handed back byte for byte

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/ebci/pfeo/ws/services/FileReturnService"));
    QCOMPARE(r.header("Content-Type"), contentType);
    QCOMPARE(r.body, expectedBody);
    QVERIFY(!r.hasHeader("Authorization"));
}

void TstQWebClient::authorisationHeader_data() {
    QTest::addColumn<QByteArray>("credential");
    QTest::addColumn<QByteArray>("scheme");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("none") << QByteArray() << QByteArray("Basic") << QByteArray();
    QTest::newRow("basic") << basicCredential() << QByteArray("Basic")
                           << "Basic " + basicCredential();
    QTest::newRow("bearer") << QByteArray(kToken) << QByteArray("Bearer")
                            << "Bearer " + QByteArray(kToken);
}

void TstQWebClient::authorisationHeader() {
    QFETCH(QByteArray, credential);
    QFETCH(QByteArray, scheme);
    QFETCH(QByteArray, expected);
    QWebClient client(CString(url("/api/signature-requests/42").toUtf8()), false);
    CString reply;
    QVERIFY2(client.post(reply, credential.isEmpty() ? nullptr : credential.constData(),
                         scheme.constData()),
             client.errorText());
    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.hasHeader("Authorization"), !expected.isEmpty());
    QCOMPARE(r.header("Authorization"), expected);
    QCOMPARE(r.body, QByteArray()); // a post without fields
    QCOMPARE(r.header("Content-Length"), QByteArray("0"));
}

void TstQWebClient::silentServerTimesOut_data() {
    QTest::addColumn<bool>("afterHandshake");
    QTest::newRow("silent after the request") << true;
    QTest::newRow("silent before the handshake") << false;
}

void TstQWebClient::silentServerTimesOut() {
    QFETCH(bool, afterHandshake);
    QTcpServer mute; // accepts connections and never says a word
    QString address;
    if (afterHandshake) {
        m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
        address = url("/slow");
    } else {
        QVERIFY(mute.listen(QHostAddress::LocalHost, 0));
        address = QString("https://127.0.0.1:%1/slow").arg(mute.serverPort());
    }
    QWebClient client(CString(address.toUtf8()), false);
    QCOMPARE(client.timeout(), QWebClient::defaultTimeout());
    client.setTimeout(300);
    client.addQueryItem("password", kPassword);
    CString reply("stale");
    QVERIFY(!client.post(reply));
    QCOMPARE(client.outcome(), QWebClient::Timeout);
    QCOMPARE(client.httpStatus(), 0);
    QVERIFY(reply.IsEmpty());
    QVERIFY(client.errorText().toQString().contains("300 ms"));
    if (afterHandshake)
        QCOMPARE(m_server->requests().size(), 1);
}

void TstQWebClient::untrustedCertificateIsRefused_data() {
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("check"); // the check that failed, as the reason names it
    QTest::newRow("signed by an unknown CA")
        << m_rogueCa->serverCertPath() << m_rogueCa->serverKeyPath()
        << QString("issuer certificate");
    QTest::newRow("trusted CA, other host")
        << m_otherHostCert << m_otherHostKey << QString("host name did not match");
}

void TstQWebClient::untrustedCertificateIsRefused() {
    QFETCH(QString, cert);
    QFETCH(QString, key);
    QFETCH(QString, check);
    FakeHttpsServer impostor(cert, key);
    QVERIFY2(impostor.start(), qPrintable(impostor.errorText()));

    QWebClient client(CString((impostor.baseUrl() + "/api/user/verify").toUtf8()), false);
    client.setTimeout(10000);
    client.addQueryItem("email", "preparer@example.ca");
    client.addQueryItem("password", kPassword);
    CString reply;
    QVERIFY(!client.post(reply, basicCredential().constData()));
    QCOMPARE(client.outcome(), QWebClient::TlsError);
    QCOMPARE(client.httpStatus(), 0);
    QVERIFY(reply.IsEmpty());
    const QString reason = client.errorText().toQString();
    QVERIFY2(reason.startsWith("TLS handshake refused: ") && reason.contains(check),
             qPrintable(reason));
    // The handshake failed before anything of the request, the password least of all, left.
    QVERIFY(impostor.requests().isEmpty());
}

void TstQWebClient::trustComesOnlyFromConfiguration() {
    const QList<QSslCertificate> trusted = QWebClient::trustedCaCertificates();
    const QSslCertificate ours = QSslCertificate::fromPath(m_ca->caCertPath()).value(0);
    QVERIFY(!ours.isNull());
    QVERIFY(trusted.contains(ours));

    // A file that cannot be read changes nothing.
    QVERIFY(!QWebClient::setExtraCaCertificatesFile(m_home + "/missing.pem"));
    QCOMPARE(QWebClient::trustedCaCertificates(), trusted);

    // Without the test CA in the configuration only the system CAs are left, and the same
    // server is refused.
    QVERIFY(QWebClient::setExtraCaCertificatesFile(QString()));
    const QList<QSslCertificate> systemOnly = QWebClient::trustedCaCertificates();
    QVERIFY(!systemOnly.contains(ours));
    QCOMPARE(systemOnly.size() + 1, trusted.size());
    {
        QWebClient client(CString(url("/x").toUtf8()), false);
        CString reply;
        QVERIFY(!client.post(reply));
        QCOMPARE(client.outcome(), QWebClient::TlsError);
    }
    QVERIFY(QWebClient::setExtraCaCertificatesFile(m_ca->caCertPath()));
    QWebClient client(CString(url("/x").toUtf8()), false);
    CString reply;
    QVERIFY2(client.post(reply), client.errorText());
}

void TstQWebClient::caFileMustBeSmallRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a link to the CA file") << "link" << true;
    QTest::newRow("an endless device") << "/dev/zero" << false;
    QTest::newRow("a pipe nobody writes to") << "fifo" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("the CA followed by more than 4 MiB") << "large" << false;
}

void TstQWebClient::caFileMustBeSmallRegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    QTemporaryDir dir(m_home + "/ca-XXXXXX");
    QVERIFY(dir.isValid());
    QString path = dir.filePath(kind);
    if (kind == "link") {
        QVERIFY(QFile::link(m_ca->caCertPath(), path));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "large") {
        QFile ca(m_ca->caCertPath());
        QVERIFY(ca.open(QIODevice::ReadOnly));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ca.readAll());
        f.write(QByteArray(QWebClient::kMaxCaFileBytes, '\n'));
    } else {
        path = kind;
    }

    QVERIFY(QWebClient::setExtraCaCertificatesFile(QString()));
    const QList<QSslCertificate> systemOnly = QWebClient::trustedCaCertificates();
    QCOMPARE(QWebClient::setExtraCaCertificatesFile(path), taken);
    QCOMPARE(QWebClient::trustedCaCertificates().size(), systemOnly.size() + (taken ? 1 : 0));
    QVERIFY(QWebClient::setExtraCaCertificatesFile(m_ca->caCertPath()));
}

void TstQWebClient::errorStatusIsReported_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("401") << 401;
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void TstQWebClient::errorStatusIsReported() {
    QFETCH(int, status);
    m_server->setHandler([status](const FakeRequest&) {
        return FakeResponse::text(status, "<fault>busy</fault>", "text/xml");
    });
    QWebClient client(CString(url("/api/filing").toUtf8()), false);
    CString reply;
    QVERIFY(!client.postSoapXML("<x/>", "text/xml; charset=UTF-8", reply));
    QCOMPARE(client.outcome(), QWebClient::HttpError);
    QCOMPARE(client.httpStatus(), status);
    QCOMPARE(reply, CString("<fault>busy</fault>"));
    QVERIFY(client.errorText().toQString().startsWith(QString("HTTP status %1").arg(status)));
}

void TstQWebClient::redirects() {
    // Same scheme, host and port: followed.
    m_server->setHandler([this](const FakeRequest& r) {
        if (r.path() == "/old")
            return FakeResponse::redirect(url("/new").toUtf8(), 307);
        return FakeResponse::text(200, "moved here");
    });
    {
        QWebClient client(CString(url("/old").toUtf8()), false);
        client.addQueryItem("a", "1");
        CString reply;
        QVERIFY2(client.post(reply, basicCredential().constData()), client.errorText());
        QCOMPARE(reply, CString("moved here"));
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests()[1].path(), QByteArray("/new"));
    }

    // Another host (same port), or plain http: refused, and the credential goes nowhere else.
    const QStringList targets = {m_server->baseUrl("localhost") + "/new",
                                 QString("http://127.0.0.1:%1/new").arg(m_server->port())};
    for (const QString& target : targets) {
        m_server->clearRequests();
        m_server->setHandler([target](const FakeRequest& r) {
            if (r.path() == "/old")
                return FakeResponse::redirect(target.toUtf8());
            return FakeResponse::text(200, "should not come here");
        });
        QWebClient client(CString(url("/old").toUtf8()), false);
        CString reply;
        QVERIFY(!client.post(reply, basicCredential().constData()));
        QCOMPARE(client.outcome(), QWebClient::NetworkError);
        QVERIFY(!client.errorText().IsEmpty());
        QCOMPARE(m_server->requests().size(), 1);
    }
}

void TstQWebClient::onlyHttpsAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("http") << "http://127.0.0.1:%1/x";
    QTest::newRow("ftp") << "ftp://127.0.0.1:%1/x";
    QTest::newRow("no scheme") << "127.0.0.1:%1/x";
    QTest::newRow("no host") << "https:///x";
    QTest::newRow("empty") << "";
}

void TstQWebClient::onlyHttpsAddresses() {
    QFETCH(QString, address);
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
    if (address.contains("%1"))
        address = address.arg(plain.serverPort());
    QWebClient client(CString(address.toUtf8()), false);
    client.setTimeout(2000);
    client.addQueryItem("password", kPassword);
    CString reply;
    QVERIFY(!client.post(reply, basicCredential().constData()));
    QCOMPARE(client.outcome(), QWebClient::BadRequest);
    QCoreApplication::processEvents();
    QVERIFY(!plain.hasPendingConnections());
}

void TstQWebClient::worksFromWorkerThread() {
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::text(200, "from main"); });
    const QString address = url("/ebci/tdd");
    bool ok = false;
    CString reply;
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        QWebClient client(CString(address.toUtf8()), false);
        client.setTimeout(10000);
        ok = client.postSoapXML("<S:Envelope/>", "text/xml; charset=UTF-8", reply);
    }));
    worker->start();
    // The server lives in this thread: keep its loop running while the worker waits.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 15000);
    QVERIFY(ok);
    QCOMPARE(reply, CString("from main"));
    QCOMPARE(m_server->requests().size(), 1);
}

void TstQWebClient::secretsAreWrittenNowhere() {
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    QStringList errorTexts;
    auto run = [&](const QString& address, int timeoutMs, bool withBearer) {
        QWebClient client(CString(address.toUtf8()), false);
        client.setTimeout(timeoutMs);
        client.addQueryItem("email", "preparer@example.ca");
        client.addQueryItem("password", kPassword);
        CString reply;
        client.post(reply, basicCredential().constData());
        errorTexts << client.errorText().toQString();
        if (!withBearer)
            return;
        QWebClient bearer(CString(address.toUtf8()), false);
        bearer.setTimeout(timeoutMs);
        bearer.post(reply, kToken, "Bearer");
        errorTexts << bearer.errorText().toQString();
    };

    m_server->setHandler([](const FakeRequest& r) {
        return r.path() == "/denied" ? FakeResponse::text(401, "no")
                                     : FakeResponse::text(200, "ok");
    });
    run(url("/ok"), 10000, true);
    run(url("/denied"), 10000, true);
    {
        FakeHttpsServer impostor(m_rogueCa->serverCertPath(), m_rogueCa->serverKeyPath());
        QVERIFY(impostor.start());
        run(impostor.baseUrl() + "/x", 10000, true);
    }
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
    run(url("/silent"), 300, false);
    qInstallMessageHandler(previous);

    const QList<QByteArray> secrets = {kPassword, QByteArray(kPassword).toPercentEncoding(),
                                       basicCredential(), kToken};
    for (const QByteArray& s : secrets) {
        for (const QString& m : g_messages)
            QVERIFY2(!m.toUtf8().contains(s), qPrintable("a message holds a secret: " + m));
        for (const QString& e : errorTexts)
            QVERIFY2(!e.toUtf8().contains(s), qPrintable("an error text holds a secret: " + e));
    }
    // Nor any file under the test's home (caches, cookies, logs).
    QDirIterator it(m_home, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = f.readAll();
        for (const QByteArray& s : secrets)
            QVERIFY2(!data.contains(s), qPrintable("a file holds a secret: " + f.fileName()));
    }
}

int main(int argc, char** argv) {
    TestHome home;
    QCoreApplication app(argc, argv);
    TstQWebClient test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qwebclient.moc"

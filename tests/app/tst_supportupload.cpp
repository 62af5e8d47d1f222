/*
 * Tests the help upload that sends a saved return file to the configured web server, run against a
 * loopback fake server started once for the whole case. Each test resets the fake's recorded
 * requests and its handler, and points the app's web-server setting at it, before calling
 * CWebInfoUtil. The tests check how the upload name is built, the multipart POST the fake receives
 * part by part, how HTTP and network failures map to result codes, and that a missing file opens
 * no connection.
 */
#include "cwebinfoutil.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// 14:05 on 7 March.
const QDateTime kSentAt(QDate(2023, 3, 7), QTime(14, 5, 59));
} // namespace

// The support upload request against a loopback fake of the product's web server.
class TstSupportUpload : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void uploadName_data();
    void uploadName();
    void postsTheMultipartRequestFieldByField_data();
    void postsTheMultipartRequestFieldByField();
    void failuresAreReported();
    void missingFileSendsNothing();

private:
    QString writeReturnFile(const QString& name, const QByteArray& content);

    QTemporaryDir m_dir;
};

void TstSupportUpload::initTestCase() {
    // The fixture returns an error text, empty on success, so a failed start stops the whole case
    // with its reason instead of failing each test.
    const QString failed = startTrustedServer("VarnookWebServer");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(TestApp::app()->initApp(), 0);
}

void TstSupportUpload::init() {
    // Runs before every test so that request counts start at zero and a failing handler set by one
    // test cannot leak into the next.
    m_server->clearRequests();
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::text(200, "ok"); });
    // The app reads its server from this setting, so it is set again each time in case a test
    // pointed it elsewhere, as failuresAreReported does with a closed port.
    TestApp::app()->m_config.VarnookWebServer = CString(m_host);
}

// Returns an empty string when the file cannot be opened, which callers check with QVERIFY before
// using the path.
QString TstSupportUpload::writeReturnFile(const QString& name, const QByteArray& content) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(content);
    return path;
}

void TstSupportUpload::uploadName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("folder dropped") << "/home/pat/Documents/Smith.r22"
                                    << "03071405-Smith.r22";
    QTest::newRow("bare name") << "Smith.r22"
                               << "03071405-Smith.r22";
    QTest::newRow("accents and blanks") << "/tmp/Émilie Côté 2022.r22"
                                        << "03071405-Émilie Côté 2022.r22";
}

void TstSupportUpload::uploadName() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    // The prefix is month, day, hour and minute at two digits each, seconds dropped, so 14:05:59
    // gives 1405; only the bare file name follows the hyphen, with accents and blanks unchanged.
    // The second check cuts the nine-character prefix and expects leading zeros, as in 0901.
    QCOMPARE(CWebInfoUtil::uploadName(path, kSentAt), name);
    // Two-digit fields, also in January at 09:01.
    QCOMPARE(CWebInfoUtil::uploadName(path, QDateTime(QDate(2023, 1, 2), QTime(9, 1))),
             "01020901-" + name.mid(9));
}

void TstSupportUpload::postsTheMultipartRequestFieldByField_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "Smith.r22"
                           << "Please check line 10100.";
    QTest::newRow("accents, lines, markup")
        << "Côté Émilie.r22"
        << "Ligne 1 é\r\nLine 2 <b>&amp;</b> \"q\"\n--boundary--";
    QTest::newRow("empty message") << "Smith.r22"
                                   << "";
}

void TstSupportUpload::postsTheMultipartRequestFieldByField() {
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    // The explicit length keeps the embedded NUL; with CR LF, dashes and all 256 byte values after
    // it, the file body must travel byte for byte without being mistaken for a part boundary.
    QByteArray content("VNK\0\x01\x02\r\n--\r\n", 13);
    for (int i = 0; i < 256; ++i)
        content += char(i);
    const QString path = writeReturnFile(fileName, content);
    QVERIFY(!path.isEmpty());

    ScriptedPrompter prompter;
    QCOMPARE(CWebInfoUtil::sendFileForHelp(path, "pat.lee@example.ca", message, kSentAt),
             QWebClient::Ok);
    // The prompter's problems text is printed if the upload raised any.
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/php/fileupload2.php"));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    // The upload must go without credentials.
    QVERIFY(!r.hasHeader("Authorization"));
    QVERIFY2(r.parseError.isEmpty(), qPrintable(r.parseError));

    QCOMPARE(r.parts.size(), 4);
    // Four parts: these three text fields, in this order, plus the file part checked below.
    QCOMPARE(r.fieldNames(), (QList<QByteArray>{"email", "msg", "path"}));
    QCOMPARE(r.field("email"), QByteArray("pat.lee@example.ca"));
    // A fixed first line and a newline always precede the user's message, so even the empty
    // message sends that line; a message holding a boundary-like line must not split the body.
    QCOMPARE(r.field("msg"), ("Varnook 2022 for EFile\n" + message).toUtf8());
    QCOMPARE(r.field("path"), path.toUtf8());
    const FakeRequest::Part* file = r.part("file");
    QVERIFY(file);
    QVERIFY(file->hasFileName);
    QCOMPARE(file->fileName, ("03071405-" + fileName).toUtf8());
    QCOMPARE(file->data, content);
}

void TstSupportUpload::failuresAreReported() {
    const QString path = writeReturnFile("Smith.r22", "VNK");
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::text(500, "broken"); });
    QCOMPARE(CWebInfoUtil::sendFileForHelp(path, "pat@example.ca", "m", kSentAt),
             QWebClient::HttpError);
    QCOMPARE(m_server->requests().size(), 1);

    TestApp::app()->m_config.VarnookWebServer =
        CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    // Nothing listens on this port, so the connection itself fails and the result is NetworkError.
    QCOMPARE(CWebInfoUtil::sendFileForHelp(path, "pat@example.ca", "m", kSentAt),
             QWebClient::NetworkError);
}

void TstSupportUpload::missingFileSendsNothing() {
    const int connections = m_server->connectionCount();
    QCOMPARE(
        CWebInfoUtil::sendFileForHelp(m_dir.filePath("gone.r22"), "pat@example.ca", "m", kSentAt),
        QWebClient::BadRequest);
    // A missing file must be rejected before any connection to the server is opened.
    QCOMPARE(m_server->connectionCount(), connections);
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstSupportUpload)
#include "tst_supportupload.moc"

#include "dlgtddprogresswait.h"
#include "downloadfixture.h"
#include "fakecradownload.h"
#include "fakehttpsserver.h"
#include "faketddbrowser.h"
#include "picture.h"
#include "prompter.h"
#include "qserversocket.h"
#include "qwebclient.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "tddhttpserver.h"
#include "tddwebservice.h"
#include "testapp.h"
#include "testca.h"
#include "urlcoding.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace downloadfixture;

const std::string kSinA = "046454286";
const std::string kSinB = "123456782";
const std::string kSinC = "999999998";

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString logPath(int kind) {
    CString path;
    TabWndApp::getMainApp()->getTDDLogFilePath(path, kind);
    return path.toQString();
}

int rows(const char* table) {
    QSqlQuery q(TestApp::app()->getDBHandle());
    q.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toInt() : -1;
}

// True when nothing accepts connections on the loopback port.
bool portClosed(int port) {
    return FakeTddBrowser::request(port, "GET / HTTP/1.0\r\n\r\n", 2000).isEmpty();
}

FakeCraDownload::Person person(const std::string& sin, const QByteArray& summary = QByteArray()) {
    FakeCraDownload::Person p;
    p.sin = QByteArray::fromStdString(sin);
    p.summary = summary;
    return p;
}

// What one run of the progress dialog showed and left.
struct Run {
    int recordCount = 0;
    std::map<std::string, std::string> sinMessages;
    QString status; // the status text at the end
    int step = 0;   // the last step and its value
    int value = 0;
    bool timedOut = false;
    bool workersLeft = false;
    bool serverLeft = false;
    bool inQueryLeft = false;
    // What the window showed besides the status at the end: the sign-in prompt, the note on
    // a refused callback and the progress bar's text (empty when it shows none).
    QString detail;
    QString detail2;
    QString barText;
};

} // namespace

// The CRA download end to end over loopback: the program's requests go to a fake CRA download
// service (HTTPS with a test CA the program trusts through its configuration), the sign-in
// address goes to a fake browser through the desktop's URL handler, and the browser comes back
// to the program's callback server.
class TstTddDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void digestKnownAnswer();
    void signedKeyKnownAnswer_data();
    void signedKeyKnownAnswer();
    void urlCoding_data();
    void urlCoding();
    void requestsCarryAVerifiableDigest_data();
    void requestsCarryAVerifiableDigest();
    void tokenReply_data();
    void tokenReply();

    void callbackServerAnswers_data();
    void callbackServerAnswers();
    void callbackServerListensOnlyOnLoopbackAndOnlyWhileWaiting();
    void callbackServerHoldsTheIpv6LoopbackForTheWholeWait();
    void callbackComesThroughConnectionsThatTrickle();

    void taxDataDownloadEndToEnd();
    void noticeDownloadEndToEnd();
    void fullLogGating_data();
    void fullLogGating();
    void statusTexts_data();
    void statusTexts();
    void failuresEndTheDialog_data();
    void failuresEndTheDialog();
    void failureLeavesNoSignInPromptOrLoading_data();
    void failureLeavesNoSignInPromptOrLoading();
    void cancelAtEachStepLeavesNothingBehind_data();
    void cancelAtEachStepLeavesNothingBehind();
    void savedReplyFileIsParsedWithoutRequests();
    void signInWithoutABrowser_data();
    void signInWithoutABrowser();
    void screenshot();

private:
    // Calls back on the edition's port when it is free, else (another program on this machine
    // holds it) on a free one, saying so; returns the port.
    int useCallbackPort(int port);
    // The logs hold neither a SIN, nor a token, nor the key, and only their owner reads them.
    void logsHoldNoSecrets(const QByteArray& key);
    // Runs the dialog; onTick (every 5 ms, may be empty) can cancel it.
    Run runDialog(short which, std::list<std::string> sins,
                  const std::function<void(DlgTDDProgressWait&)>& onTick = {});

    TestCA m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
    std::unique_ptr<FakeCraDownload> m_cra;
    std::unique_ptr<FakeTddBrowser> m_browser;
    int m_port = 0;
};

void TstTddDownload::initTestCase() {
    QString problem;
    m_server = startFakeAndProgram(m_ca, problem);
    QVERIFY2(m_server, qPrintable(problem));

    // One tick and the pause before closing are shortened; so are the waits of the Get loop.
    DlgTDDProgressWait::setTimingsForTests(50, 50);
    TddWebService::setWaitsForTests(100, 0);
}

void TstTddDownload::init() {
    m_cra = std::make_unique<FakeCraDownload>(*m_server, kSoftwareCode, kTaxDataKey, kNoticeKey);
    m_cra->setSignIn(kSignInHost, kSignInPath);
    m_browser = std::make_unique<FakeTddBrowser>(*m_cra);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), m_browser.get(), "open");
    TabWndApp::s_appPurpose = 1;
    m_port = useCallbackPort(TddHttpServer::kPortEFile);
    TabWndApp::getMainApp()->m_config.TDDDataFile = CString();
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.exec("delete from tb_taxdata"));
    QVERIFY(q.exec("delete from tb_taxnoa"));
    QVERIFY(q.exec("delete from tb_taxpayers"));
    QFile::remove(logPath(0));
    QFile::remove(logPath(1));
}

void TstTddDownload::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    TddWebService::setWaitsForTests(100, 0);
}

Run TstTddDownload::runDialog(short which, std::list<std::string> sins,
                              const std::function<void(DlgTDDProgressWait&)>& onTick) {
    Run run;
    DlgTDDProgressWait dlg(which, sins);
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        if (onTick)
            onTick(dlg);
    });
    watch.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&]() {
        run.timedOut = true;
        dlg.reject();
    });
    guard.start(30000);
    promptExec(&dlg);
    watch.stop();
    guard.stop();
    run.status = dlg.currentStatus();
    run.step = dlg.currentStep();
    run.value = dlg.currentValue();
    for (QThread* t : dlg.findChildren<QThread*>())
        run.workersLeft = run.workersLeft || !t->isFinished();
    TddHttpServer* server = TddHttpServer::existingInstance();
    run.serverLeft = server && server->isRunning();
    run.inQueryLeft = server && server->service().isInQuery();
    run.recordCount = dlg.recordCount;
    run.sinMessages = dlg.sinMessages;
    run.detail = dlg.findChild<QLabel*>("lblDetail")->text();
    run.detail2 = dlg.findChild<QLabel*>("lblDetail2")->text();
    const auto* bar = dlg.findChild<QProgressBar*>("progressBar");
    run.barText = bar->isTextVisible() ? bar->text() : QString();
    return run;
}

int TstTddDownload::useCallbackPort(int port) {
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, quint16(port))) {
        probe.close();
        TddHttpServer::setCallbackPortForTests(0);
        return port;
    }
    probe.listen(QHostAddress::LocalHost, 0);
    const int other = probe.serverPort();
    probe.close();
    static bool told = false;
    if (!told)
        qWarning("callback port %d is in use; calling back on free ports", port);
    told = true;
    TddHttpServer::setCallbackPortForTests(other);
    return other;
}

void TstTddDownload::logsHoldNoSecrets(const QByteArray& key) {
    for (int kind : {0, 1}) {
        const QByteArray log = readFile(logPath(kind));
        QVERIFY(!log.isEmpty());
        for (const QByteArray& secret :
             {QByteArray::fromStdString(kSinA), QByteArray::fromStdString(kSinB),
              m_cra->stageToken(), m_cra->callbackToken(), key})
            QVERIFY2(!log.contains(secret), secret.constData());
        QCOMPARE(QFile::permissions(logPath(kind)) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }
}

void TstTddDownload::digestKnownAnswer() {
    // printf '%s' '0123456789abcdef2022-03-01T10:20:30.456TestTaxDataKey0123456789abcdefgh' |
    //   openssl dgst -sha1 -binary | base64
    std::string digest;
    makeDigest(kTaxDataKey.toStdString(), "2022-03-01T10:20:30.456", "0123456789abcdef", digest);
    QCOMPARE(QByteArray::fromStdString(digest), QByteArray("ijQOffrAfPsOWpGbK2ij74+cP4c="));
}

void TstTddDownload::signedKeyKnownAnswer_data() {
    QTest::addColumn<short>("which");
    QTest::addColumn<QByteArray>("auth");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("expected");
    // M='TST01Jsignin.test%2Fgol-ged%2Fawsc%2Ftdd%2Fauth%2Fstart1646130000%2Fgol-ged%2Fawsc%2F
    //    tdd%2Fwsenstage-token%2B%2F%3D12022' (one line);
    // printf '%s' "$M" | openssl dgst -sha256 -hmac TestTaxDataKey0123456789abcdefgh -binary |
    //   base64, then URL-encoded.
    QTest::newRow("tax data") << short(1) << QByteArray("%2Fgol-ged%2Fawsc%2Ftdd%2Fws")
                              << QByteArray("stage-token%2B%2F%3D12022")
                              << QByteArray("JSO8UpXne3XMJ2GRB2dIewfx%2F0kb7txAMzQ8Vnf4OVw%3D");
    // The same with spID TST01T, the auth value ".../ws/noa", the token "abc~def_" and the
    // notice key TestNoticeKey0123456789abcdefghi.
    QTest::newRow("notice") << short(2) << QByteArray("%2Fgol-ged%2Fawsc%2Ftdd%2Fws%2Fnoa")
                            << QByteArray("abc~def_2022")
                            << QByteArray("XJqQBnmahe6tqarCu4pyqwALHthzQr8Cu802aeWuhsI%3D");
}

void TstTddDownload::signedKeyKnownAnswer() {
    QFETCH(short, which);
    QFETCH(QByteArray, auth);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, expected);
    CString key;
    QCOMPARE(constructTDDWebAuthSignedkey(which, key, "1646130000", auth.toStdString(), "en",
                                          token.toStdString()),
             0);
    QCOMPARE(key.bytes(), expected);
}

void TstTddDownload::urlCoding_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("unreserved kept") << QByteArray("aZ09-._~") << QByteArray("aZ09-._~");
    QTest::newRow("reserved and blank")
        << QByteArray("a b+c/d=e&f?") << QByteArray("a%20b%2Bc%2Fd%3De%26f%3F");
    QTest::newRow("utf-8 bytes") << QByteArray("\xc3\xa9") << QByteArray("%C3%A9");
}

void TstTddDownload::urlCoding() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, encoded);
    QCOMPARE(urlEncode(CString(text)).bytes(), encoded);
    QCOMPARE(urlDecode(CString(encoded)).bytes(), text);
    // Lower-case hexadecimal digits decode too; a stray or broken escape stays as it is.
    QCOMPARE(urlDecode(CString("%2f%c3%a9")).bytes(), QByteArray("/\xc3\xa9"));
    QCOMPARE(urlDecode(CString("100%")).bytes(), QByteArray("100%"));
    QCOMPARE(urlDecode(CString("%zz%4")).bytes(), QByteArray("%zz%4"));
}

void TstTddDownload::requestsCarryAVerifiableDigest_data() {
    QTest::addColumn<short>("which");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("stageTag");
    QTest::addColumn<QByteArray>("getTag");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("tax data") << short(1) << QByteArray("ISO-8859-1") << QByteArray("StageTDDEFile")
                              << QByteArray("GetTDDEFile") << kTaxDataKey;
    QTest::newRow("notice") << short(2) << QByteArray("UTF-8") << QByteArray("StageNOA")
                            << QByteArray("GetNOA") << kNoticeKey;
}

void TstTddDownload::requestsCarryAVerifiableDigest() {
    QFETCH(short, which);
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, stageTag);
    QFETCH(QByteArray, getTag);
    QFETCH(QByteArray, key);
    CString stage, stage2, get;
    QCOMPARE(constructTDDTokenCReq("2022", which, stage), 0);
    QCOMPARE(constructTDDTokenCReq("2022", which, stage2), 0);
    QCOMPARE(constructTDDDataReadyReq("2022", which, "tok<&>", get), 0);

    auto text = [](const QByteArray& xml, const char* name) {
        const QRegularExpression re(
            QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(QLatin1String(name)));
        return re.match(QString::fromUtf8(xml)).captured(1).toUtf8();
    };
    for (const QByteArray& xml : {stage.bytes(), get.bytes()}) {
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n"));
        QCOMPARE(text(xml, "wsse:Username"), kSoftwareCode + (which == 1 ? "J" : "T"));
        const QByteArray nonce = QByteArray::fromBase64(text(xml, "wsse:Nonce"));
        QVERIFY(nonce.size() >= 16);
        QCOMPARE(text(xml, "wsse:Password"),
                 FakeCraDownload::digest(nonce, text(xml, "wsu:Created"), key));
    }
    // A fresh nonce for every request.
    QVERIFY(text(stage.bytes(), "wsse:Nonce") != text(stage2.bytes(), "wsse:Nonce"));
    // The Stage request stops after its TaxYear; the caller adds the SINs and closes it.
    QVERIFY(stage.bytes().contains("<" + stageTag + " xmlns="));
    QVERIFY(stage.bytes().endsWith("<TaxYear>2022</TaxYear>\r\n"));
    QVERIFY(get.bytes().contains("<" + getTag + " xmlns="));
    QVERIFY(get.bytes().contains(
        "<TokenIdentifier>tok&lt;&amp;&gt;</TokenIdentifier>\r\n<TaxYear>2022</TaxYear>\r\n</" +
        getTag + ">\r\n</S:Body>\r\n</S:Envelope>\r\n"));
}

void TstTddDownload::tokenReply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("error");
    const QByteArray env = "<soapenv:Envelope xmlns:soapenv=\"s\"><soapenv:Body>";
    const QByteArray end = "</soapenv:Body></soapenv:Envelope>";
    QTest::newRow("prefixed answer")
        << env +
               "<ns2:StageTDDEFileResponse><ReturnCode>0</ReturnCode>"
               "<TokenIdentifier>T1</TokenIdentifier></ns2:StageTDDEFileResponse>" +
               end
        << 0 << QByteArray("0") << QByteArray("T1") << QByteArray();
    QTest::newRow("plain answer")
        << env + "<StageTDDEFileResponse><ReturnCode>30</ReturnCode></StageTDDEFileResponse>" + end
        << 0 << QByteArray("30") << QByteArray() << QByteArray();
    QTest::newRow("fault") << env + "<soapenv:Fault><faultstring>no</faultstring></soapenv:Fault>" +
                                  end
                           << 10 << QByteArray() << QByteArray() << QByteArray("no");
    QTest::newRow("neither") << env + end << 10 << QByteArray() << QByteArray()
                             << QByteArray("Error: no response and Fault");
    QTest::newRow("not XML") << QByteArray("<html>oops") << 1 << QByteArray() << QByteArray()
                             << QByteArray("response parse error");
}

void TstTddDownload::tokenReply() {
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    std::string text = reply.toStdString();
    StructTDDSoapResult r;
    QCOMPARE(parseTDDTokenSoapResponseResult(text, "StageTDDEFileResponse", "TokenIdentifier", &r),
             result);
    QTEST(r.returnCode.bytes(), "code");
    QTEST(QByteArray::fromStdString(r.resultValue), "value");
    QTEST(r.errorText.bytes(), "error");
}

void TstTddDownload::callbackServerAnswers_data() {
    QTest::addColumn<QByteArray>("request"); // "%PORT%" stands for the port
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("plainBody"); // when not accepted
    QTest::addColumn<QByteArray>("token");     // tokenA afterwards when accepted
    QTest::addColumn<QString>("told");         // why the download is told it was refused
    const QByteArray host = "\r\nHost: 127.0.0.1:%PORT%\r\n\r\n";
    const QByteArray hello = "Hello from Varnook 2022";
    QTest::newRow("token") << "GET /taxdata?t=abc%2B123 HTTP/1.1" + host << true << QByteArray()
                           << QByteArray("abc+123") << QString();
    QTest::newRow("upper-case path") << "GET /TAXDATA?t=abcdef HTTP/1.1" + host << true
                                     << QByteArray() << QByteArray("abcdef") << QString();
    QTest::newRow("notice path") << "GET /expnoa?t=abcdef HTTP/1.0" + host << true << QByteArray()
                                 << QByteArray("abcdef") << QString();
    QTest::newRow("localhost host")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nHost: LocalHost:%PORT%\r\n\r\n") << true
        << QByteArray() << QByteArray("abcdef") << QString();
    // A browser that says what it made: only the navigation of a page gives a token.
    QTest::newRow("navigation of a page")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nSec-Fetch-Mode: navigate\r\n"
                      "Sec-Fetch-Dest: document\r\nHost: 127.0.0.1:%PORT%\r\n\r\n")
        << true << QByteArray() << QByteArray("abcdef") << QString();
    QTest::newRow("a script's fetch")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nSec-Fetch-Mode: no-cors\r\n"
                      "Sec-Fetch-Dest: empty\r\nHost: 127.0.0.1:%PORT%\r\n\r\n")
        << false << hello << QByteArray() << "the browser did not open it as a page";
    QTest::newRow("an image of another page")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nSec-Fetch-Mode: navigate\r\n"
                      "Sec-Fetch-Dest: image\r\nHost: 127.0.0.1:%PORT%\r\n\r\n")
        << false << hello << QByteArray() << "the browser did not open it as a page";
    QTest::newRow("five characters") << "GET /taxdata?t=ab%2Bcd HTTP/1.1" + host << false << hello
                                     << QByteArray() << "its token is too short";
    QTest::newRow("token too long") << "GET /taxdata?t=" + QByteArray(256, 'x') + " HTTP/1.1" + host
                                    << false << hello << QByteArray() << "its token is too long";
    // The token goes into the next request: markup or controls are never taken.
    QTest::newRow("token with markup")
        << "GET /taxdata?t=abc%3C%2FTokenIdentifier%3E HTTP/1.1" + host << false << hello
        << QByteArray() << "its token holds characters a token does not have";
    QTest::newRow("token with a line break")
        << "GET /taxdata?t=abcdef%0Aghi HTTP/1.1" + host << false << hello << QByteArray()
        << "its token holds characters a token does not have";
    // Never taken as "abcdefgh": a NUL is no character of a token.
    QTest::newRow("token with a NUL")
        << "GET /taxdata?t=abc%00defgh HTTP/1.1" + host << false << hello << QByteArray()
        << "its token holds characters a token does not have";
    QTest::newRow("foreign host")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nHost: evil.example:%PORT%\r\n\r\n")
        << false << hello << QByteArray() << "it did not name this computer as its host";
    QTest::newRow("no host") << QByteArray("GET /taxdata?t=abcdef HTTP/1.0\r\n\r\n") << false
                             << hello << QByteArray()
                             << "it did not name this computer as its host";
    QTest::newRow("token path in a header only")
        << QByteArray("GET / HTTP/1.1\r\nReferer: http://x/taxdata?t=abcdef\r\nHost: "
                      "127.0.0.1:%PORT%\r\n\r\n")
        << false << hello << QByteArray() << QString();
    QTest::newRow("post") << "POST /taxdata?t=abcdef HTTP/1.1" + host << false << hello
                          << QByteArray() << QString();
    QTest::newRow("logout") << "GET /logout HTTP/1.1" + host << false
                            << QByteArray("You have logged out of CRA secure session!")
                            << QByteArray() << QString();
    // The old stop word is an ordinary path now.
    QTest::newRow("stop word") << "GET /ggqeted3393 HTTP/1.1" + host << false << hello
                               << QByteArray() << QString();
    QTest::newRow("other path") << "GET /favicon.ico HTTP/1.1" + host << false << hello
                                << QByteArray() << QString();
}

void TstTddDownload::callbackServerAnswers() {
    QFETCH(QByteArray, request);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, plainBody);
    QFETCH(QByteArray, token);
    QFETCH(QString, told);

    std::list<std::string> sins{kSinA};
    DlgTDDProgressWait dlg(1, sins);
    TddHttpServer* server = TddHttpServer::getInstance(TestApp::app()->getDBHandle(), &dlg);
    TddWebService& service = server->service();
    // A query in progress: an accepted token starts no data worker here.
    service.enterInQuery();
    service.tokenA = "before";
    QVERIFY(server->startAndListen(0));
    const int port = server->listeningPort();
    QVERIFY(port > 0);

    const QByteArray answer =
        FakeTddBrowser::request(port, request.replace("%PORT%", QByteArray::number(port)));
    const int split = answer.indexOf("\n\n");
    QVERIFY2(split > 0, answer.constData());
    const QByteArray head = answer.left(split);
    const QByteArray body = answer.mid(split + 2);
    QVERIFY(head.startsWith("HTTP/1.0 200 OK\n"));
    QVERIFY(head.contains("\nContent-Length: " + QByteArray::number(body.size())));
    if (accepted) {
        QVERIFY(head.contains("\nContent-Type: text/html"));
        QVERIFY(body.contains("<script type=\"text/javascript\" src=\"https://" + kSignInHost +
                              "/gol-ged/awsc/tdd/auth/pub/js/cra.js\"></script>\r\n"));
        QVERIFY(body.contains("Now back to Varnook Auto-Fill Return or Express Notice Of "
                              "Assessment!"));
        QCOMPARE(QByteArray::fromStdString(service.tokenA), token);
        // One token per download: the server listens no more.
        QCOMPARE(server->listeningPort(), 0);
        QVERIFY(portClosed(port));
    } else {
        QVERIFY(head.contains("\nContent-Type: text/plain"));
        QCOMPARE(body, plainBody);
        QCOMPARE(service.tokenA, std::string("before"));
        QCOMPARE(server->listeningPort(), port);
    }
    // The preparer reads in the progress dialog that a callback was refused, and why.
    auto* label = dlg.findChild<QLabel*>("lblDetail2");
    if (told.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(label->text(), QString());
    } else {
        QTRY_COMPARE(label->text(), "A request to Varnook's sign-in address was refused: " + told +
                                        ". Still waiting for the CRA sign-in.");
    }
    server->stop();
    service.leaveOutQuery();
    server->setProgressDlg(nullptr);
}

void TstTddDownload::callbackServerListensOnlyOnLoopbackAndOnlyWhileWaiting() {
    std::list<std::string> sins{kSinA};
    DlgTDDProgressWait dlg(1, sins);
    TddHttpServer* server = TddHttpServer::getInstance(TestApp::app()->getDBHandle(), &dlg);
    QVERIFY(server->startAndListen(0));
    const int port = server->listeningPort();
    QVERIFY(!FakeTddBrowser::request(port, "GET / HTTP/1.0\r\n\r\n").isEmpty());
    // Bound to 127.0.0.1 alone: another loopback address of this machine is refused.
    QTcpSocket other;
    other.connectToHost(QHostAddress("127.0.0.2"), quint16(port));
    QVERIFY(!other.waitForConnected(2000));
    server->stop();
    QVERIFY(portClosed(port));
    QTRY_VERIFY(server->findChildren<QTcpSocket*>().isEmpty());
    server->setProgressDlg(nullptr);
}

// A browser sent back to "localhost" may try [::1] first: for as long as the server waits, no
// other program can take that address on the port, and a callback that comes there is taken.
void TstTddDownload::callbackServerHoldsTheIpv6LoopbackForTheWholeWait() {
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHostIPv6, 0))
            QSKIP("this machine has no IPv6 loopback");
    }
    std::list<std::string> sins{kSinA};
    DlgTDDProgressWait dlg(1, sins);
    TddHttpServer* server = TddHttpServer::getInstance(TestApp::app()->getDBHandle(), &dlg);
    TddWebService& service = server->service();
    service.enterInQuery(); // no data worker here
    QVERIFY(server->startAndListen(0));
    const int port = server->listeningPort();
    auto takeIpv6 = [port]() {
        QTcpServer other;
        return other.listen(QHostAddress::LocalHostIPv6, quint16(port));
    };
    QVERIFY(!takeIpv6());
    // Still held after a request that gave no token, and after time passed.
    const QByteArray hello = FakeTddBrowser::request(
        port,
        "GET /favicon.ico HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n",
        5000, true);
    QVERIFY2(hello.endsWith("\n\nHello from Varnook 2022"), hello.constData());
    QTest::qWait(200);
    QVERIFY(!takeIpv6());
    // The sign-in's callback over IPv6 gives its token.
    const QByteArray page = FakeTddBrowser::request(
        port,
        "GET /taxdata?t=six6ix HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) +
            "\r\n\r\n",
        5000, true);
    QVERIFY2(page.startsWith("HTTP/1.0 200 OK\nContent-Type: text/html\n"), page.constData());
    QCOMPARE(service.tokenA, std::string("six6ix"));
    // The wait is over: both addresses are free again.
    QCOMPARE(server->listeningPort(), 0);
    QVERIFY(takeIpv6());
    server->stop();
    service.leaveOutQuery();
    server->setProgressDlg(nullptr);
}

namespace {
// A local program that, as soon as the sign-in address is opened, fills the callback server
// with connections that each send one byte every 100 ms, then lets the browser go on.
class Jammer : public QObject {
    Q_OBJECT
public:
    Jammer(FakeTddBrowser& browser, int port) : m_browser(browser), m_port(port) {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (const auto& s : m_sockets) {
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write("x");
            }
        });
    }
    int stillOpen() const {
        int n = 0;
        for (const auto& s : m_sockets)
            n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    }

public slots:
    void open(const QUrl& url) {
        for (int i = 0; i < QServerSocket::kMaxConnections; ++i) {
            m_sockets.push_back(std::make_unique<QTcpSocket>());
            m_sockets.back()->connectToHost(QHostAddress::LocalHost, quint16(m_port));
        }
        QElapsedTimer t;
        t.start();
        while (stillOpen() < QServerSocket::kMaxConnections && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const auto& s : m_sockets)
            s->write("G");
        m_timer.start(100);
        // The server has taken them all before the browser comes back.
        QTest::qWait(300);
        m_browser.open(url);
    }

private:
    FakeTddBrowser& m_browser;
    int m_port;
    QTimer m_timer;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};
} // namespace

// Connections that trickle a byte at a time hold every place of the callback server when the
// browser comes back: the preparer's callback is answered all the same and the download ends.
void TstTddDownload::callbackComesThroughConnectionsThatTrickle() {
    m_cra->setPersons({person(kSinA)});
    m_cra->setGetCodes({20});
    m_browser->setCallback(m_port, "/taxdata");
    Jammer jammer(*m_browser, m_port);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &jammer, "open");
    int openWhenAnswered = -1;
    const Run run = runDialog(1, {kSinA}, [&](DlgTDDProgressWait&) {
        if (openWhenAnswered < 0 && m_browser->answered())
            openWhenAnswered = jammer.stillOpen();
    });
    QVERIFY(!run.timedOut);
    // They were still there: only the one that waited longest made room for the browser.
    QCOMPARE(openWhenAnswered, QServerSocket::kMaxConnections - 1);
    QVERIFY(m_browser->answer().startsWith("HTTP/1.0 200 OK\nContent-Type: text/html\n"));
    QCOMPARE(run.recordCount, 1);
    QCOMPARE(run.step, 100);
    QCOMPARE(rows("tb_taxdata"), 1);
}

void TstTddDownload::taxDataDownloadEndToEnd() {
    FakeCraDownload::Person a = person(kSinA);
    FakeCraDownload::Person b = person(kSinB);
    b.upperHex = true;
    FakeCraDownload::Person c = person(kSinC);
    m_cra->setPersons({a, b, c});
    m_cra->setGetCodes({0, 20});
    m_browser->setCallback(m_port, "/taxdata");

    // The SIN entered twice is staged twice but matched once.
    const Run run = runDialog(1, {kSinA, kSinB, kSinA});
    QVERIFY(!run.timedOut);
    QVERIFY2(m_cra->problems().isEmpty(), qPrintable(m_cra->problems().join("; ")));
    QCOMPARE(m_cra->stageCount(), 1);
    QCOMPARE(m_cra->stagedSins(), (QList<QByteArray>{"046454286", "123456782", "046454286"}));
    QCOMPARE(m_browser->opened().size(), 1);
    QVERIFY2(m_browser->signInProblem().isEmpty(), qPrintable(m_browser->signInProblem()));
    QVERIFY(m_browser->answer().startsWith("HTTP/1.0 200 OK\nContent-Type: text/html\n"));
    // The second Get carries the token of the first, "not ready" reply.
    QCOMPARE(m_cra->getTokens(), (QList<QByteArray>{m_cra->callbackToken(), "get-token-1"}));
    // Stage and Get go to the same address.
    QCOMPARE(m_cra->paths().size(), 3);
    for (const QByteArray& path : m_cra->paths())
        QCOMPARE(path, QByteArray("/ebci/awsc/tdd/ws/2022/TaxDataDeliveryService"));

    // Two persons stored; the third item, of a SIN not asked for, is no record of ours.
    QCOMPARE(run.recordCount, 2);
    QCOMPARE(run.status, QString("2 record(s) saved into tax data locally (1002)."));
    QCOMPARE(run.step, 100);
    QCOMPARE(rows("tb_taxdata"), 2);
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.exec("select data1 from tb_taxdata"));
    QVERIFY(q.next());
    const QByteArray stored = q.value(0).toByteArray();
    QVERIFY(stored.startsWith("<ns2:EFileIndividualIncomeTaxDataItem>"));
    QVERIFY(stored.endsWith("</ns2:EFileIndividualIncomeTaxDataItem>"));
    QCOMPARE(stored.count("IndividualTaxpayerIdentifier>"), 2);

    QVERIFY(!run.workersLeft);
    QVERIFY(!run.serverLeft);
    QVERIFY(!run.inQueryLeft);
    QVERIFY(portClosed(m_port));

    logsHoldNoSecrets(kTaxDataKey);
    QVERIFY(readFile(logPath(1)).contains("skipping 3 ("));
}

void TstTddDownload::noticeDownloadEndToEnd() {
    TabWndApp::s_appPurpose = 2; // the NetFile edition calls back on 46248
    FakeCraDownload::Person a = person(kSinA, "We assessed your return as filed");
    FakeCraDownload::Person b = person(kSinB);
    m_cra->setPersons({a, b});
    m_cra->setGetCodes({20});
    const int port = useCallbackPort(TddHttpServer::kPortNetFile);
    m_browser->setCallback(port, "/expnoa");

    const Run run = runDialog(2, {kSinA, kSinB});
    QVERIFY(!run.timedOut);
    QVERIFY2(m_cra->problems().isEmpty(), qPrintable(m_cra->problems().join("; ")));
    QVERIFY2(m_browser->signInProblem().isEmpty(), qPrintable(m_browser->signInProblem()));
    QVERIFY(m_browser->opened().first().query().contains("spID=TST01T"));
    QCOMPARE(m_cra->paths().first(),
             QByteArray("/ebci/awsc/tdd/ws/2022/NoticeOfAssessmentService"));
    QCOMPARE(run.recordCount, 2);
    QCOMPARE(run.status, QString("2 record(s) saved into tax data locally (1002)."));
    const std::map<std::string, std::string> expected{
        {kSinA, "For tax payer (S.I.N. 046454286), We assessed your return as filed."},
        {kSinB, "For tax payer (S.I.N. 123456782), no message presents."}};
    QVERIFY(run.sinMessages == expected);
    QCOMPARE(rows("tb_taxnoa"), 2);
    // Each stored notice is a whole reply holding its own item only.
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.exec("select data1 from tb_taxnoa"));
    while (q.next()) {
        const QByteArray doc = q.value(0).toByteArray();
        QCOMPARE(doc.count("<NoticeOfAssessmentItem>"), 1);
        QVERIFY(doc.endsWith("</soapenv:Envelope>"));
    }
    QVERIFY(!run.workersLeft);
    QVERIFY(!run.serverLeft);
    QVERIFY(portClosed(port));
    logsHoldNoSecrets(kNoticeKey);
}

void TstTddDownload::fullLogGating_data() {
    QTest::addColumn<bool>("fullLog");
    QTest::addColumn<bool>("modeDebug");
    QTest::addColumn<bool>("requestLogged");
    QTest::addColumn<bool>("replyLogged");
    QTest::newRow("plain") << false << false << false << false;
    QTest::newRow("test mode only") << false << true << false << false;
    QTest::newRow("full log") << true << false << false << true;
    QTest::newRow("full log in test mode") << true << true << true << true;
}

void TstTddDownload::fullLogGating() {
    QFETCH(bool, fullLog);
    QFETCH(bool, modeDebug);
    QFETCH(bool, requestLogged);
    QFETCH(bool, replyLogged);
    CT1AppConfig& config = TabWndApp::getMainApp()->m_config;
    config.FullLog = fullLog;
    config.MODEDEBUG = modeDebug;   // hosts and keys stay those read at start-up
    m_cra->setStageReturnCode("5"); // one Stage, then the end
    const Run run = runDialog(1, {kSinA});
    config.FullLog = false;
    config.MODEDEBUG = false;
    QVERIFY(!run.timedOut);
    const QByteArray log = readFile(logPath(0));
    QCOMPARE(log.contains("<wsse:Username>"), requestLogged);
    // Even there the SIN shows masked only.
    QCOMPARE(log.contains("<Sin>xxxxx4286</Sin>"), requestLogged);
    QVERIFY(!log.contains(QByteArray::fromStdString(kSinA)));
    QCOMPARE(log.contains("StageTDDEFileResponse"), replyLogged);
}

void TstTddDownload::statusTexts_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("stage begins") << 5 << 0 << QString();
    QTest::newRow("stage reply") << 10 << 0 << "Start to token request ...";
    QTest::newRow("sign-in") << 20 << 0
                             << "You are about to be redirected to CRA secure server to "
                                "authorize Auto-Fill/Express-NOA ...";
    QTest::newRow("callback") << 25 << 0 << QString();
    QTest::newRow("first get") << 50 << 0 << "Start to receive data ...";
    QTest::newRow("second get") << 60 << 0 << QString();
    QTest::newRow("saved") << 99 << 1003 << "3 record(s) saved into tax data locally (1003).";
    QTest::newRow("not XML") << 99 << 998 << "0 record(s) saved into tax data locally (998).";
    QTest::newRow("handshake") << 1000 << 100 << "initial web service handshake failed, code = 100";
    QTest::newRow("failure") << 1000 << -20 << "some error occured, code = -20";
    QTest::newRow("unknown step") << 150 << 7 << "some unpected error occured, code = 150 - 7.";
}

void TstTddDownload::statusTexts() {
    QFETCH(int, step);
    QFETCH(int, value);
    QFETCH(QString, text);
    std::list<std::string> sins{kSinA};
    DlgTDDProgressWait dlg(1, sins);
    dlg.PostMessage(10, 0);
    const QString before = dlg.currentStatus();
    dlg.PostMessage(step, value);
    QCOMPARE(dlg.currentStep(), step);
    // An empty expectation: the step leaves the text as it was.
    QCOMPARE(dlg.currentStatus(), text.isEmpty() ? before : text);
    // The label gets the text on the GUI thread.
    QTRY_COMPARE(dlg.findChild<QLabel*>("lblStatus")->text(), dlg.currentStatus());
}

void TstTddDownload::failuresEndTheDialog_data() {
    QTest::addColumn<short>("which");
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("step"); // the last step: 100 after done (99), 1000 for a failure
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QString>("reason"); // the line the status adds; empty for none
    QTest::newRow("stage code not 0")
        << short(1) << 1 << 1000 << 100 << false << "the CRA answered with code 5";
    QTest::newRow("stage fault") << short(1) << 2 << 1000 << 100 << false
                                 << "the CRA answered with a fault: stage refused";
    QTest::newRow("stage HTTP error") << short(2) << 3 << 1000 << -20 << false << "HTTP status 503";
    QTest::newRow("get code 10") << short(1) << 4 << 1000 << 10 << true
                                 << "the CRA answered with code 10";
    QTest::newRow("get other code")
        << short(1) << 5 << 1000 << 7 << true << "the CRA answered with code 7";
    QTest::newRow("never ready") << short(1) << 6 << 1000 << 0 << true
                                 << "the CRA had the data still not ready after three tries";
    QTest::newRow("get reply not XML")
        << short(1) << 7 << 1000 << 1 << true
        << "the CRA's answer could not be read: the reply is not well-formed XML";
    QTest::newRow("no delivery element")
        << short(1) << 8 << 100 << 995 << true << "the CRA's answer holds no delivered tax data";
    QTest::newRow("no items") << short(1) << 9 << 100 << 1000 << true << QString();
    QTest::newRow("notice item without identifier")
        << short(2) << 10 << 1000 << -3 << true << "a notice in the CRA's answer names no taxpayer";
    // A reply nested deeper than any answer is refused before the XML library reads it.
    QTest::newRow("delivery nested too deep")
        << short(1) << 11 << 1000 << 1 << true
        << "the CRA's answer could not be read: the reply nests more than 256 elements deep";
}

void TstTddDownload::failuresEndTheDialog() {
    QFETCH(short, which);
    QFETCH(int, scenario);
    QFETCH(int, step);
    QFETCH(int, value);
    QFETCH(bool, signIn);
    QFETCH(QString, reason);
    m_browser->setCallback(m_port, which == 1 ? "/taxdata" : "/expnoa");
    FakeCraDownload::Person a = person(kSinA);
    m_cra->setPersons({a});
    switch (scenario) {
    case 1:
        m_cra->setStageReturnCode("5");
        break;
    case 2:
        m_cra->setStageFault(true);
        break;
    case 3:
        m_cra->setStageStatus(503);
        break;
    case 4:
        m_cra->setGetCodes({10});
        break;
    case 5:
        m_cra->setGetCodes({7});
        break;
    case 6:
        m_cra->setGetCodes({0});
        break;
    case 7:
        m_cra->setDeliveryBody("<html>not a reply");
        break;
    case 8:
        m_cra->setDeliveryBody("<soapenv:Envelope><soapenv:Body><ns2:GetTDDEFileResponse>"
                               "<ReturnCode>20</ReturnCode></ns2:GetTDDEFileResponse>"
                               "</soapenv:Body></soapenv:Envelope>");
        break;
    case 9:
        m_cra->setPersons({});
        break;
    case 10:
        a.noIdentifier = true;
        m_cra->setPersons({a});
        break;
    case 11:
        m_cra->setDeliveryBody("<soapenv:Envelope><soapenv:Body><ns2:GetTDDEFileResponse>"
                               "<ReturnCode>20</ReturnCode>" +
                               QByteArray(100000, 'x').replace("x", "<a>") +
                               "</ns2:GetTDDEFileResponse></soapenv:Body></soapenv:Envelope>");
        break;
    }
    const Run run = runDialog(which, {kSinA});
    QVERIFY(!run.timedOut);
    QCOMPARE(run.step, step);
    QCOMPARE(run.value, value);
    QString status = step == 1000 ? QString("Error happened in auto-fill, please try again later.")
                                  : QString("%1 record(s) saved into tax data locally (%2).")
                                        .arg(qMax(0, value - 1000))
                                        .arg(value);
    if (!reason.isEmpty())
        status += "\nReason: " + reason;
    QVERIFY2(run.status.startsWith(status), qPrintable(run.status));
    // The run log keeps the reason too.
    if (!reason.isEmpty())
        QVERIFY(readFile(TabWndApp::getMainApp()->m_runLogPath.toQString())
                    .contains("CRA download failed: " + reason.toUtf8()));
    QCOMPARE(m_browser->opened().size(), signIn ? 1 : 0);
    if (scenario == 6)
        QCOMPARE(m_cra->getCount(), 3);
    QVERIFY(!run.workersLeft);
    QVERIFY(!run.serverLeft);
    QVERIFY(!run.inQueryLeft);
    QVERIFY(portClosed(m_port));
}

void TstTddDownload::failureLeavesNoSignInPromptOrLoading_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<bool>("signIn");
    QTest::newRow("Stage refused, before the sign-in") << 1 << false;
    QTest::newRow("Get refused, after the sign-in") << 4 << true;
    QTest::newRow("callback refused, then Get refused") << 5 << true;
}

// Once an error ended the download, the window says only that: the sign-in prompt, the note on
// a refused callback and the bar's "Loading..." go, which until then read as still waiting.
void TstTddDownload::failureLeavesNoSignInPromptOrLoading() {
    QFETCH(int, scenario);
    QFETCH(bool, signIn);
    m_browser->setCallback(m_port, "/taxdata");
    m_cra->setPersons({person(kSinA)});
    if (scenario == 1)
        m_cra->setStageReturnCode("5");
    else
        m_cra->setGetCodes({10});
    QString promptWhileWaiting;
    QString barWhileWaiting;
    bool refusedNoted = false;
    bool drawn = scenario != 4;
    const Run run = runDialog(1, {kSinA}, [&](DlgTDDProgressWait& dlg) {
        // The picture of the window as the error leaves it.
        if (!drawn && dlg.currentStep() >= 1000 &&
            dlg.findChild<QLabel*>("lblDetail")->text().isEmpty())
            drawn = picture::keep(&dlg, QStringLiteral("dlgtddprogresswait-failed.png"));
        if (dlg.currentStep() >= 1000)
            return;
        if (promptWhileWaiting.isEmpty()) {
            promptWhileWaiting = dlg.findChild<QLabel*>("lblDetail")->text();
            barWhileWaiting = dlg.findChild<QProgressBar*>("progressBar")->text();
        }
        // A stray request with a token comes to the callback before the sign-in's own.
        if (scenario == 5 && !refusedNoted && dlg.currentStep() >= 20) {
            dlg.callbackRefused(QStringLiteral("the request named another host"));
            QCoreApplication::processEvents();
            refusedNoted = !dlg.findChild<QLabel*>("lblDetail2")->text().isEmpty();
        }
    });
    QVERIFY(!run.timedOut);
    QCOMPARE(run.step, 1000);
    QCOMPARE(m_browser->opened().size(), signIn ? 1 : 0);
    QCOMPARE(promptWhileWaiting,
             QString("Please log in to CRA portal to authorize this Auto-Fill operation; or click "
                     "Cancel button"));
    QCOMPARE(barWhileWaiting, QString("Loading..."));
    if (scenario == 5)
        QVERIFY(refusedNoted);
    // The status line alone tells what ended it.
    QVERIFY(!run.status.isEmpty());
    QCOMPARE(run.detail, QString());
    QCOMPARE(run.detail2, QString());
    QCOMPARE(run.barText, QString());
    QVERIFY(drawn);
}

void TstTddDownload::cancelAtEachStepLeavesNothingBehind_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("cancelAt"); // the step at which Cancel is pressed
    QTest::newRow("posting Stage") << 1 << 5;
    QTest::newRow("waiting for the sign-in") << 2 << 20;
    QTest::newRow("posting Get") << 3 << 50;
    QTest::newRow("between Get tries") << 4 << 55;
    QTest::newRow("before parsing") << 5 << 80;
}

void TstTddDownload::cancelAtEachStepLeavesNothingBehind() {
    QFETCH(int, scenario);
    QFETCH(int, cancelAt);
    m_browser->setCallback(m_port, "/taxdata");
    m_cra->setPersons({person(kSinA)});
    switch (scenario) {
    case 1:
        m_cra->setStageSilent(true);
        break;
    case 2:
        m_browser->setFollowRedirect(false);
        break;
    case 3:
        m_cra->setGetSilent(true);
        break;
    case 4:
        m_cra->setGetCodes({0});
        TddWebService::setWaitsForTests(60000, 0);
        break;
    case 5:
        TddWebService::setWaitsForTests(100, 60000);
        break;
    }
    bool cancelled = false;
    int listeningAtCancel = -1;
    QElapsedTimer clock;
    qint64 cancelTook = 0;
    const Run run = runDialog(1, {kSinA}, [&](DlgTDDProgressWait& dlg) {
        if (cancelled || dlg.currentStep() != cancelAt)
            return;
        // The sign-in wait begins once the browser has the address.
        if (scenario == 2 && m_browser->opened().isEmpty())
            return;
        // Give a silent post time to be on the wire.
        QThread::msleep(100);
        cancelled = true;
        listeningAtCancel = TddHttpServer::existingInstance()->listeningPort();
        clock.start();
        dlg.reject();
        cancelTook = clock.elapsed();
    });
    QVERIFY(!run.timedOut);
    QVERIFY(cancelled);
    // Cancel stops a post in flight at once: a cancel that waited for the post's time-out or
    // the full wait would take a minute.
    QVERIFY2(cancelTook < 1000, qPrintable(QString::number(cancelTook)));
    if (scenario == 2)
        QCOMPARE(listeningAtCancel, m_port);
    QVERIFY(!run.workersLeft);
    QVERIFY(!run.serverLeft);
    QVERIFY(!run.inQueryLeft);
    QVERIFY(portClosed(m_port));
    QCOMPARE(rows("tb_taxdata"), 0);
}

void TstTddDownload::savedReplyFileIsParsedWithoutRequests() {
    m_cra->setPersons({person(kSinA), person(kSinC)});
    QTemporaryDir dir;
    const QString file = dir.filePath("reply.xml");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(m_cra->deliveryReply(true));
    f.close();
    TabWndApp::getMainApp()->m_config.TDDDataFile = CString(file);
    // The parse runs while the dialog is being shown; then it waits for the user.
    bool closed = false;
    const Run run = runDialog(1, {kSinA}, [&](DlgTDDProgressWait& dlg) {
        if (!closed && dlg.isVisible()) {
            closed = true;
            dlg.reject();
        }
    });
    QVERIFY(!run.timedOut);
    QCOMPARE(run.recordCount, 1);
    QCOMPARE(rows("tb_taxdata"), 1);
    QCOMPARE(m_cra->stageCount(), 0);
    QCOMPARE(m_browser->opened().size(), 0);
    QVERIFY(!run.workersLeft);
}

void TstTddDownload::signInWithoutABrowser_data() {
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("refused"); // a stray request to the callback is refused meanwhile
    QTest::newRow("a browser") << true << false;
    QTest::newRow("no browser") << false << false;
    QTest::newRow("no browser, then a request refused") << false << true;
}

// Where no browser can be started, the window says so under the sign-in prompt, with the signed
// address to open by hand, and goes on waiting: the address opened by hand ends the download as
// the browser would have. The address is shown there only, never written to a log. With a
// browser the window reads as it always did.
void TstTddDownload::signInWithoutABrowser() {
    QFETCH(bool, browser);
    QFETCH(bool, refused);
    m_browser->setCallback(m_port, "/taxdata");
    m_cra->setPersons({person(kSinA)});
    m_cra->setGetCodes({20});
    std::unique_ptr<ScriptedPrompter> prompter;
    if (!browser) {
        prompter = std::make_unique<ScriptedPrompter>();
        prompter->url(false);
    }
    std::list<std::string> sins{kSinA};
    DlgTDDProgressWait dlg(1, sins);
    auto* detail = dlg.findChild<QLabel*>("lblDetail");
    auto* notes = dlg.findChild<QLabel*>("lblDetail2");
    auto* status = dlg.findChild<QLabel*>("lblStatus");
    const auto* bar = dlg.findChild<QProgressBar*>("progressBar");
    const QString prompt("Please log in to CRA portal to authorize this Auto-Fill operation; or "
                         "click Cancel button");
    dlg.show();
    if (browser) {
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);
        QCOMPARE(dlg.currentStatus(), QString("1 record(s) saved into tax data locally (1001)."));
        QCOMPARE(m_browser->opened().size(), 1);
        QCOMPARE(detail->text(), prompt);
        QCOMPARE(notes->text(), QString());
        QVERIFY(!dlg.findChild<QLineEdit*>("edtSignInAddress"));
        return;
    }

    QLineEdit* field = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((field = dlg.findChild<QLineEdit*>("edtSignInAddress")), 10000);
    QVERIFY2(prompter->problems().isEmpty(), qPrintable(prompter->problems()));
    QCOMPARE(prompter->seen().size(), size_t(1));
    QCOMPARE(prompter->seen()[0].kind, ScriptedPrompter::Kind::Url);
    const QString address = QUrl(prompter->seen()[0].text).toString(QUrl::FullyEncoded);
    QVERIFY2(
        address.startsWith(QString::fromLatin1("https://" + kSignInHost + kSignInPath + "?spID=")),
        qPrintable(address));
    QVERIFY(address.contains("&t=stage-token%2B%2F%3D1"));
    const QString told("No web browser could be started to show the CRA sign-in page. Open this "
                       "address in a web browser:");
    QCOMPARE(notes->text(), told);
    // The address whole, in a field of its own that can be selected but not changed.
    QVERIFY(field->isVisible());
    QVERIFY(field->isReadOnly());
    QCOMPARE(field->text(), address);
    // Still waiting for the sign-in, as with a browser.
    QCOMPARE(detail->text(), prompt);
    QCOMPARE(bar->text(), QString("Loading..."));
    QCOMPARE(dlg.currentStep(), 20);
    QTRY_COMPARE(status->text(), QString("You are about to be redirected to CRA secure server to "
                                         "authorize Auto-Fill/Express-NOA ..."));
    QVERIFY(TddHttpServer::existingInstance()->isWaitingForToken());
    QCOMPARE(TddHttpServer::existingInstance()->listeningPort(), m_port);
    if (refused) {
        // The note on a refused request comes before, and the address stays.
        dlg.callbackRefused(QStringLiteral("the request named another host"));
        QTRY_COMPARE(notes->text(), "A request to Varnook's sign-in address was refused: the "
                                    "request named another host. Still waiting for the CRA "
                                    "sign-in.\n\n" +
                                        told);
        QCOMPARE(field->text(), address);
    }

    // The preparer selects the address and opens it by hand.
    field->selectAll();
    QCOMPARE(field->selectedText(), address);
    m_browser->open(QUrl(field->selectedText()));
    QVERIFY2(m_browser->signInProblem().isEmpty(), qPrintable(m_browser->signInProblem()));
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);
    QCOMPARE(dlg.recordCount, 1);
    QCOMPARE(dlg.currentStatus(), QString("1 record(s) saved into tax data locally (1001)."));
    QCOMPARE(rows("tb_taxdata"), 1);
    QVERIFY(prompter->problems().isEmpty());

    logsHoldNoSecrets(kTaxDataKey);
    for (const QString& log :
         {logPath(0), logPath(1), TabWndApp::getMainApp()->m_runLogPath.toQString()})
        QVERIFY2(!readFile(log).contains("stage-token"), qPrintable(log));
}

// A picture of the dialog waiting for the sign-in; kept in the folder VARNOOK_SCREENSHOT_DIR
// names, when set.
void TstTddDownload::screenshot() {
    m_browser->setFollowRedirect(false);
    m_browser->setCallback(m_port, "/taxdata");
    QImage image;
    const Run run = runDialog(1, {kSinA}, [&](DlgTDDProgressWait& dlg) {
        if (dlg.currentStep() == 20 && image.isNull()) {
            QTest::qWait(200); // one tick shows the step
            image = dlg.grab().toImage();
            dlg.reject();
        }
    });
    QVERIFY(!run.timedOut);
    QVERIFY(!image.isNull());
    const QString dir = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath("dlgtddprogresswait.png")));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstTddDownload)
#include "tst_tdddownload.moc"

#include "cwebinfoutil.h"
#include "mainwindow.h"
#include "qwebclient.h"
#include "requestwait.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QFile>
#include <QtTest>

namespace {
const QString kTitle = QStringLiteral("Varnook 2022 for EFile");

QString runLog() {
    QFile f(TabWndApp::getMainApp()->m_runLogPath.toQString());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// The release check against a loopback fake of the product's web server, whose test CA the
// program trusts through its configuration file.
class TstWebInfoUtil : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpTrustsTheConfiguredCA();
    void unreadableCAFileIsLoggedAndChangesNothing();
    void replyCodeAndAnswer_data();
    void replyCodeAndAnswer();
    void releaseCheckBoxOnlyForNewerDate_data();
    void releaseCheckBoxOnlyForNewerDate();
    void noServerShowsNothing();
    void untrustedServerShowsNothing();
    void testModeSendsNothing();
    void eachShowOfTheMainWindowChecks();
    void showingTheWindowDoesNotWaitForTheServer();
    void releaseBoxWaitsUntilARequestHasEnded();

private:
    // Runs the release check and waits for its answer.
    static void checkAndWait();
    void useServer(const FakeHttpsServer& server);
    void answer(int status, const QByteArray& body);
};

void TstWebInfoUtil::checkAndWait() {
    TestApp::app()->checkLatestVersion();
    QTRY_VERIFY(!TestApp::app()->releaseCheckRunning());
}

void TstWebInfoUtil::initTestCase() {
    const QString failed = startTrustedServer("VarnookWebServer");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(TestApp::app()->initApp(), 0);
}

void TstWebInfoUtil::init() {
    m_server->clearRequests();
    useServer(*m_server);
    TestApp::app()->m_config.MODEDEBUG = false;
}

void TstWebInfoUtil::cleanup() {
    TestApp::app()->setMainWidget(nullptr);
}

void TstWebInfoUtil::useServer(const FakeHttpsServer& server) {
    TestApp::app()->m_config.VarnookWebServer =
        CString(QStringLiteral("127.0.0.1:%1").arg(server.port()));
}

void TstWebInfoUtil::answer(int status, const QByteArray& body) {
    m_server->setHandler(
        [status, body](const FakeRequest&) { return FakeResponse::text(status, body); });
}

void TstWebInfoUtil::startUpTrustsTheConfiguredCA() {
    TabWndApp* app = TestApp::app();
    QCOMPARE(app->m_config.VarnookWebServer, CString(m_host));
    QCOMPARE(app->m_config.ExtraCACertFile, CString(m_ca->caCertPath()));
    QFile pem(m_ca->caCertPath());
    QVERIFY(pem.open(QIODevice::ReadOnly));
    const QList<QSslCertificate> ca = QSslCertificate::fromData(pem.readAll());
    QCOMPARE(ca.size(), 1);
    QVERIFY(QWebClient::trustedCaCertificates().contains(ca.first()));
}

void TstWebInfoUtil::unreadableCAFileIsLoggedAndChangesNothing() {
    QVERIFY(writeRunIni("VarnookWebServer=" + m_host.toUtf8() +
                        "\nExtraCACertFile=/nonexistent/ca.pem\n"));
    const int before = QWebClient::trustedCaCertificates().size();
    QCOMPARE(TestApp::app()->initApp(), 0);
    QVERIFY(runLog().contains("Extra CA certificate file cannot be read: /nonexistent/ca.pem\n"));
    QCOMPARE(QWebClient::trustedCaCertificates().size(), before);

    // Back to the test CA, through start-up again.
    QVERIFY(writeRunIni(trustedServerIni("VarnookWebServer")));
    QCOMPARE(TestApp::app()->initApp(), 0);
    QVERIFY(!runLog().contains("cannot be read"));
}

void TstWebInfoUtil::replyCodeAndAnswer_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("answer");
    const QString kept = QStringLiteral("<kept>");
    QTest::newRow("200") << 200 << QByteArray("200 20230501") << 200 << "20230501";
    QTest::newRow("199") << 200 << QByteArray("199 abc") << 199 << "abc";
    QTest::newRow("201, line break") << 200 << QByteArray("201\n20230501\n") << 201 << "20230501";
    QTest::newRow("blanks around, second word")
        << 200 << QByteArray("  200   20230501 more") << 200 << "20230501";
    QTest::newRow("202 carries no answer") << 200 << QByteArray("202 20230501") << 202 << kept;
    QTest::newRow("404 carries no answer") << 200 << QByteArray("404 20230501") << 404 << kept;
    QTest::newRow("negative") << 200 << QByteArray("-200 20230501") << -200 << kept;
    QTest::newRow("code without word") << 200 << QByteArray("200") << 200 << "";
    QTest::newRow("no number") << 200 << QByteArray("latest 20230501") << -1 << kept;
    QTest::newRow("empty") << 200 << QByteArray() << -1 << kept;
    QTest::newRow("number too large") << 200 << QByteArray("99999999999 20230501") << -1 << kept;
    QTest::newRow("word too long") << 200 << "200 " + QByteArray(300, '9') << 200 << kept;
    // An error page is no reply of the information page.
    QTest::newRow("HTTP error status") << 500 << QByteArray("200 20230501") << -1 << kept;
}

void TstWebInfoUtil::replyCodeAndAnswer() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(QString, answer);
    this->answer(status, body);

    CString out("<kept>");
    CWebInfoUtil info;
    QCOMPARE(info.getInfoByTwoKeyWords("k\xC3\xA9y 1", "b&c", out), code);
    QCOMPARE(out.toQString(), answer);

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.target, QByteArray("/phpproj/kelvo/info/pelloryinfo.php"));
    QCOMPARE(r.fieldNames(), (QList<QByteArray>{"kw1", "kw2"}));
    QCOMPARE(r.field("kw1"), QByteArray("k\xC3\xA9y 1"));
    QCOMPARE(r.field("kw2"), QByteArray("b&c"));
    QVERIFY(!r.hasHeader("Authorization"));
}

void TstWebInfoUtil::releaseCheckBoxOnlyForNewerDate_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("box");
    QTest::newRow("older date") << 200 << QByteArray("200 20230416") << false;
    QTest::newRow("same date") << 200 << QByteArray("200 20230417") << false;
    QTest::newRow("newer date") << 200 << QByteArray("200 20230418") << true;
    QTest::newRow("code 199, newer") << 200 << QByteArray("199 20240101") << true;
    QTest::newRow("code 201, newer") << 200 << QByteArray("201 20240101") << true;
    QTest::newRow("code 198, newer") << 200 << QByteArray("198 20240101") << false;
    QTest::newRow("code 202, newer") << 200 << QByteArray("202 20240101") << false;
    QTest::newRow("code 404, newer") << 200 << QByteArray("404 20240101") << false;
    // Compared as text: letters sort after digits, seven digits before eight.
    QTest::newRow("code 201, a word") << 200 << QByteArray("201 latest") << true;
    QTest::newRow("seven digits") << 200 << QByteArray("200 2023041") << false;
    QTest::newRow("code without word") << 200 << QByteArray("200 ") << false;
    QTest::newRow("garbage") << 200 << QByteArray("<html>Not found</html>") << false;
    QTest::newRow("empty reply") << 200 << QByteArray() << false;
    QTest::newRow("error status") << 503 << QByteArray("200 20240101") << false;
}

void TstWebInfoUtil::releaseCheckBoxOnlyForNewerDate() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, box);
    answer(status, body);

    ScriptedPrompter prompter;
    if (box)
        prompter.answer(QMessageBox::Ok);
    checkAndWait();
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    if (box) {
        QCOMPARE(prompter.titles(), QStringList{kTitle});
        QCOMPARE(prompter.texts(),
                 QStringList{"There is a new version of Varnook 2022. You can go to " + m_host +
                             " to download/install it again."});
    }

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/phpproj/kelvo/info/pelloryinfo.php"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.fieldNames(), (QList<QByteArray>{"kw1", "kw2"}));
    QCOMPARE(r.field("kw1"), QByteArray("VI1E-2022"));
    QCOMPARE(r.field("kw2"), QByteArray("latest"));
    QVERIFY(!r.hasHeader("Authorization"));
}

void TstWebInfoUtil::noServerShowsNothing() {
    TestApp::app()->m_config.VarnookWebServer =
        CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    ScriptedPrompter prompter;
    CString out;
    CWebInfoUtil info;
    QCOMPARE(info.getInfoByTwoKeyWords("VI1E-2022", "latest", out), -1);
    QVERIFY(out.IsEmpty());
    checkAndWait();
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
}

void TstWebInfoUtil::untrustedServerShowsNothing() {
    // A server whose certificate comes from a CA the program was not told to trust.
    TestCA rogue(QStringLiteral("Unknown CA"));
    QVERIFY2(rogue.isValid(), qPrintable(rogue.errorText()));
    FakeHttpsServer server(rogue.serverCertPath(), rogue.serverKeyPath());
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    server.setHandler([](const FakeRequest&) { return FakeResponse::text(200, "200 20991231"); });
    useServer(server);

    ScriptedPrompter prompter;
    checkAndWait();
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    // The client connected and refused the certificate before sending anything.
    QCOMPARE(server.connectionCount(), 1);
    QVERIFY(server.requests().isEmpty());
}

void TstWebInfoUtil::testModeSendsNothing() {
    answer(200, "200 20991231");
    TestApp::app()->m_config.MODEDEBUG = true;
    const int connections = m_server->connectionCount();
    ScriptedPrompter prompter;
    checkAndWait();
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(m_server->connectionCount(), connections);
    QVERIFY(m_server->requests().isEmpty());
}

void TstWebInfoUtil::eachShowOfTheMainWindowChecks() {
    answer(200, "200 20991231");
    MainWindow* w = MainWindow::getInstance(nullptr);
    TestApp::app()->setMainWidget(w);

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    w->show();
    QTRY_VERIFY(!TestApp::app()->releaseCheckRunning());
    QCOMPARE(m_server->requests().size(), 1);
    w->hide();
    w->show();
    QTRY_VERIFY(!TestApp::app()->releaseCheckRunning());
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.texts().size(), 2);

    // Not in test mode.
    w->hide();
    TestApp::app()->m_config.MODEDEBUG = true;
    w->show();
    QVERIFY(!TestApp::app()->releaseCheckRunning());
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    w->hide();
}

void TstWebInfoUtil::showingTheWindowDoesNotWaitForTheServer() {
    // The server notes whether the window's show had already returned when the request came.
    bool showReturned = false;
    bool askedAfterShow = false;
    m_server->setHandler([&](const FakeRequest&) {
        askedAfterShow = showReturned;
        return FakeResponse::text(200, "200 20991231");
    });
    MainWindow* w = MainWindow::getInstance(nullptr);
    TestApp::app()->setMainWidget(w);
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    w->show();
    showReturned = true;
    QVERIFY(w->isVisible());
    QVERIFY(prompter.texts().isEmpty());
    QTRY_VERIFY(!TestApp::app()->releaseCheckRunning());
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(askedAfterShow);
    // The box still comes, once the answer is in.
    QCOMPARE(prompter.texts().size(), 1);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));

    // A second show while a check waits on a silent server sends nothing more.
    m_server->clearRequests();
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
    QWebClient::setDefaultTimeout(1500);
    w->hide();
    w->show();
    QVERIFY(TestApp::app()->releaseCheckRunning());
    w->hide();
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(!TestApp::app()->releaseCheckRunning(), 20000);
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QWebClient::setDefaultTimeout(60000);
    w->hide();
}

// A newer release found while another request is waited for (a filing, say) is told once that
// wait has ended: a box inside it would hold the wait's loop.
void TstWebInfoUtil::releaseBoxWaitsUntilARequestHasEnded() {
    answer(200, "200 20990101");
    FakeHttpsServer slow(m_ca->serverCertPath(), m_ca->serverKeyPath());
    QVERIFY(slow.start());
    slow.setHandler([](const FakeRequest&) {
        FakeResponse r = FakeResponse::text(200, "filed");
        r.delayMs = 2500;
        return r;
    });
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    TestApp::app()->checkLatestVersion();
    int boxesWhenTheCheckEnded = -1;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&]() {
        if (boxesWhenTheCheckEnded < 0 && requestwait::isWaiting() &&
            !TestApp::app()->releaseCheckRunning())
            boxesWhenTheCheckEnded = int(prompter.seen().size());
    });
    probe.start(20);
    QWebClient client(CString("https://127.0.0.1:" + QByteArray::number(slow.port()) + "/file"),
                      false);
    CString reply;
    QVERIFY(client.post(reply));
    probe.stop();
    // The check ended inside the wait, and its box did not open there.
    QCOMPARE(boxesWhenTheCheckEnded, 0);
    QTRY_COMPARE(prompter.seen().size(), size_t(1));
    QVERIFY(prompter.texts().first().startsWith("There is a new version of Varnook 2022."));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstWebInfoUtil)
#include "tst_webinfoutil.moc"

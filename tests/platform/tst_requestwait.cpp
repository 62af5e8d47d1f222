// The one way every request waits, against a loopback HTTPS fake with a test CA: the modal wait
// that shows when a reply is slow, its Cancel, the cancel token of a worker's request, and the
// queue that keeps every other window out of a wait.
#include "fakehttpsserver.h"
#include "qwebclient.h"
#include "requestwait.h"
#include "requestwaitdialog.h"
#include "testca.h"
#include "testhome.h"
#include "waitwatcher.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QtTest>

#include <memory>

class TstRequestWait : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replyInTimeShowsNoWait();
    void slowReplyIsWaitedFor();
    void cancelStopsARequestThatGetsNoReply_data();
    void cancelStopsARequestThatGetsNoReply();
    void tokenStopsAWorkersRequest();
    void cancelledTokenSendsNothingMore();
    void nothingElseOpensInsideAWait();
    void waitAsTheUserSeesIt();

private:
    // Posts one form field on the GUI thread with a time-out far beyond any wait of a test.
    bool post(QWebClient& client, CString& reply);
    QString url(const char* path) const { return m_server->baseUrl() + path; }

    std::unique_ptr<TestCA> m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
};

void TstRequestWait::initTestCase() {
    m_ca = std::make_unique<TestCA>();
    QVERIFY2(m_ca->isValid(), qPrintable(m_ca->errorText()));
    QVERIFY(QWebClient::setExtraCaCertificatesFile(m_ca->caCertPath()));
    RequestWaitDialog::installAsRequestWait([]() { return QStringLiteral("Varnook 2022"); });
}

void TstRequestWait::init() {
    m_server = std::make_unique<FakeHttpsServer>(m_ca->serverCertPath(), m_ca->serverKeyPath());
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
}

void TstRequestWait::cleanup() {
    m_server.reset();
}

bool TstRequestWait::post(QWebClient& client, CString& reply) {
    client.setTimeout(120000);
    client.addQueryItem("kw1", "latest");
    return client.post(reply);
}

void TstRequestWait::replyInTimeShowsNoWait() {
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::text(200, "200 ok"); });
    WaitWatcher watcher;
    QWebClient client(CString(url("/info").toUtf8()), false);
    CString reply;
    QVERIFY(post(client, reply));
    QCOMPARE(reply, CString("200 ok"));
    QCOMPARE(watcher.shown(), 0);
    QVERIFY(!requestwait::isWaiting());
}

void TstRequestWait::slowReplyIsWaitedFor() {
    m_server->setHandler([](const FakeRequest&) {
        FakeResponse r = FakeResponse::text(200, "late but here");
        r.delayMs = 1500;
        return r;
    });
    WaitWatcher watcher;
    QWebClient client(CString(url("/slow").toUtf8()), false);
    CString reply;
    QVERIFY(post(client, reply));
    QCOMPARE(reply, CString("late but here"));
    QCOMPARE(watcher.shown(), 1);
    QCOMPARE(watcher.title(), QStringLiteral("Varnook 2022"));
    QCOMPARE(watcher.text(), QStringLiteral("Waiting for a reply from 127.0.0.1 ..."));
    // The wait went with the request, and so did its arrow cursor.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<RequestWaitDialog*>(w) || !w->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void TstRequestWait::cancelStopsARequestThatGetsNoReply_data() {
    QTest::addColumn<bool>("connects");
    QTest::newRow("server takes the request, never answers") << true;
    QTest::newRow("server never finishes the handshake") << false;
}

void TstRequestWait::cancelStopsARequestThatGetsNoReply() {
    QFETCH(bool, connects);
    QTcpServer mute;
    QString address = url("/never");
    if (connects) {
        m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
    } else {
        QVERIFY(mute.listen(QHostAddress::LocalHost, 0));
        address = QStringLiteral("https://127.0.0.1:%1/never").arg(mute.serverPort());
    }
    WaitWatcher watcher(WaitWatcher::PressCancel);
    QWebClient client(CString(address.toUtf8()), false);
    CString reply("stale");
    // The time-out is two minutes: only the Cancel can have ended the request.
    QVERIFY(!post(client, reply));
    QCOMPARE(client.outcome(), QWebClient::Cancelled);
    QCOMPARE(client.errorText(), CString("cancelled"));
    QVERIFY(reply.IsEmpty());
    QCOMPARE(watcher.shown(), 1);
    QVERIFY(!requestwait::isWaiting());
}

void TstRequestWait::tokenStopsAWorkersRequest() {
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
    const QString address = url("/worker");
    RequestCancel cancel;
    QWebClient::Outcome outcome = QWebClient::NotSent;
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        QWebClient client(CString(address.toUtf8()), false);
        client.setCancel(&cancel);
        client.setTimeout(120000);
        CString reply;
        client.postSoapXML("<S:Envelope/>", "text/xml; charset=UTF-8", reply);
        outcome = client.outcome();
    }));
    WaitWatcher watcher;
    worker->start();
    // The server lives in this thread: its loop runs while the worker waits.
    QVERIFY(m_server->waitForRequests(1, 30000));
    cancel.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
    QCOMPARE(outcome, QWebClient::Cancelled);
    // A worker's request shows no window of its own.
    QCOMPARE(watcher.shown(), 0);
}

void TstRequestWait::cancelledTokenSendsNothingMore() {
    RequestCancel cancel;
    cancel.cancel();
    QWebClient client(CString(url("/late").toUtf8()), false);
    client.setCancel(&cancel);
    CString reply;
    QVERIFY(!post(client, reply));
    QCOMPARE(client.outcome(), QWebClient::Cancelled);
    QCoreApplication::processEvents();
    QCOMPARE(m_server->requests().size(), 0);
    cancel.reset();
    QVERIFY(post(client, reply));
}

// What happens during a wait (a timer, a finished worker) may want a window: it comes once the
// wait has ended, never inside it, where a box would hold the wait's loop.
void TstRequestWait::nothingElseOpensInsideAWait() {
    bool ranNow = false;
    requestwait::whenIdle([&]() { ranNow = true; });
    QVERIFY(ranNow);

    m_server->setHandler([](const FakeRequest&) {
        FakeResponse r = FakeResponse::text(200, "done");
        r.delayMs = 1200;
        return r;
    });
    QStringList order;
    QTimer::singleShot(200, [&]() {
        order << QStringLiteral("timer in the wait");
        requestwait::whenIdle([&]() {
            order << (requestwait::isWaiting() ? QStringLiteral("box inside the wait")
                                               : QStringLiteral("box after the wait"));
        });
    });
    QWebClient client(CString(url("/slow").toUtf8()), false);
    CString reply;
    QVERIFY(post(client, reply));
    order << QStringLiteral("reply");
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 10000);
    QCOMPARE(order, (QStringList{"timer in the wait", "reply", "box after the wait"}));
}

// The picture of the wait; set VARNOOK_SCREENSHOT_DIR to keep it.
void TstRequestWait::waitAsTheUserSeesIt() {
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
    QImage picture;
    WaitWatcher watcher(WaitWatcher::PressCancel);
    watcher.onShown([&picture](QWidget* w) { picture = w->grab().toImage(); });
    QWidget window;
    window.setWindowTitle(QStringLiteral("Varnook 2022"));
    window.resize(800, 500);
    window.show();
    QWebClient client(CString("https://127.0.0.1:" + QByteArray::number(m_server->port()) +
                              "/ebci/pfeo/ws/services/FileReturnService"),
                      false);
    CString reply;
    QVERIFY(!post(client, reply));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= 380);
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(picture.save(QDir(keep).filePath(QStringLiteral("request-wait.png"))));
}

int main(int argc, char** argv) {
    TestHome home;
    QApplication app(argc, argv);
    TstRequestWait tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_requestwait.moc"

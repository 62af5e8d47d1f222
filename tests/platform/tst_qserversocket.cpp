#include "qserversocket.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
constexpr int kWaitMs = 5000;
}

class TstQServerSocket : public QObject {
    Q_OBJECT
private slots:
    void listensOnLoopbackOnly();
    void wholeRequestReachesTheReceiver_data();
    void wholeRequestReachesTheReceiver();
    void portInUseIsReported();
    void connectionsBeyondTheCapAreClosed();
    void unansweredConnectionIsClosed_data();
    void unansweredConnectionIsClosed();
};

void TstQServerSocket::listensOnLoopbackOnly() {
    QServerSocket server(0);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    QCOMPARE(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.serverPort() != 0);
    server.close();
    QVERIFY(!server.isListening());
}

void TstQServerSocket::wholeRequestReachesTheReceiver_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    const QByteArray get = "GET /taxdata?t=abcdef123 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QTest::newRow("one write") << QList<QByteArray>{get};
    QTest::newRow("split in the head")
        << QList<QByteArray>{get.left(7), get.mid(7, 30), get.mid(37)};
    QTest::newRow("bare line feeds") << QList<QByteArray>{"GET /logout HTTP/1.0\nHost: x\n\n"};
    QTest::newRow("body by length")
        << QList<QByteArray>{"POST /x HTTP/1.1\r\nContent-Length: 10\r\n\r\n01234", "56789"};
}

void TstQServerSocket::wholeRequestReachesTheReceiver() {
    QFETCH(QList<QByteArray>, chunks);
    QServerSocket server(0);
    QVERIFY(server.isListening());
    QList<QByteArray> received;
    connect(&server, &QServerSocket::dataReceived, this, [&](QTcpSocket* socket, QByteArray data) {
        received << data;
        const QByteArray body = "Hello from Varnook 2022";
        socket->write("HTTP/1.0 200 OK\nContent-Type: text/plain\nContent-Length: " +
                      QByteArray::number(body.size()) + "\n\n" + body);
        socket->flush();
    });

    QTcpSocket client;
    QSignalSpy disconnected(&client, &QTcpSocket::disconnected);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    QByteArray sent;
    for (const QByteArray& chunk : chunks) {
        client.write(chunk);
        client.flush();
        sent += chunk;
        if (sent.size() < chunks.join().size())
            QTRY_VERIFY_WITH_TIMEOUT(received.isEmpty() && client.bytesToWrite() == 0, kWaitMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kWaitMs);
    QCOMPARE(received.first(), sent);
    // The listener closes the connection once the receiver has answered.
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    QVERIFY(client.readAll().endsWith("\n\nHello from Varnook 2022"));
}

void TstQServerSocket::portInUseIsReported() {
    QServerSocket first(0);
    QVERIFY(first.isListening());
    QServerSocket second(first.serverPort());
    QVERIFY(!second.isListening());
    QVERIFY(!second.errorString().isEmpty());
}

// Idle connections held open by some local process cannot use up the descriptors: beyond the
// cap a connection is closed at once, and a request still gets through once one is free.
void TstQServerSocket::connectionsBeyondTheCapAreClosed() {
    QServerSocket server(0);
    QVERIFY(server.isListening());
    int received = 0;
    connect(&server, &QServerSocket::dataReceived, this, [&](QTcpSocket* socket, QByteArray) {
        ++received;
        socket->write("HTTP/1.0 200 OK\nContent-Length: 0\n\n");
    });
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const int extra = 4;
    for (int i = 0; i < QServerSocket::kMaxConnections + extra; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
        // The ones beyond the cap may be closed as soon as they connect.
        QTRY_VERIFY_WITH_TIMEOUT(idle.back()->state() == QAbstractSocket::ConnectedState ||
                                     idle.back()->state() == QAbstractSocket::UnconnectedState,
                                 kWaitMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), QServerSocket::kMaxConnections, kWaitMs);
    auto closedByServer = [&idle]() {
        int n = 0;
        for (const auto& c : idle)
            n += c->state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(closedByServer(), extra, kWaitMs);

    // One of the idle ones goes; a real request is then served.
    idle.front()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), QServerSocket::kMaxConnections - 1,
                              kWaitMs);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    client.write("GET /logout HTTP/1.0\nHost: 127.0.0.1\n\n");
    QTRY_COMPARE_WITH_TIMEOUT(received, 1, kWaitMs);
}

void TstQServerSocket::unansweredConnectionIsClosed_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("idleMs"); // 0: the default
    QTest::newRow("oversized request")
        << "GET /taxdata?t=" + QByteArray(QServerSocket::kMaxRequestBytes, 'a') << 0;
    // A connection that sends nothing for a while is closed.
    QTest::newRow("nothing sent") << QByteArray() << 300;
    QTest::newRow("half a request")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nHost: 12") << 300;
}

// A request too large or a connection left idle is closed without reaching the receiver.
void TstQServerSocket::unansweredConnectionIsClosed() {
    QFETCH(QByteArray, sent);
    QFETCH(int, idleMs);
    QServerSocket server(0);
    QVERIFY(server.isListening());
    if (idleMs > 0)
        server.setIdleTimeout(idleMs);
    int received = 0;
    connect(&server, &QServerSocket::dataReceived, this,
            [&](QTcpSocket*, QByteArray) { ++received; });
    QTcpSocket client;
    QSignalSpy disconnected(&client, &QTcpSocket::disconnected);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    if (!sent.isEmpty())
        client.write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    QCOMPARE(received, 0);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, kWaitMs);
}

QTEST_GUILESS_MAIN(TstQServerSocket)
#include "tst_qserversocket.moc"

#include "qserversocket.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

namespace {
constexpr int kWaitMs = 5000;
}

class TstQServerSocket : public QObject {
    Q_OBJECT
private slots:
    void listensOnLoopbackOnly();
    void wholeRequestReachesTheReceiver_data();
    void wholeRequestReachesTheReceiver();
    void oversizedRequestIsDropped();
    void portInUseIsReported();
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

void TstQServerSocket::oversizedRequestIsDropped() {
    QServerSocket server(0);
    QVERIFY(server.isListening());
    int received = 0;
    connect(&server, &QServerSocket::dataReceived, this,
            [&](QTcpSocket*, QByteArray) { ++received; });
    QTcpSocket client;
    QSignalSpy disconnected(&client, &QTcpSocket::disconnected);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    client.write("GET /taxdata?t=" + QByteArray(QServerSocket::kMaxRequestBytes, 'a'));
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    QCOMPARE(received, 0);
}

void TstQServerSocket::portInUseIsReported() {
    QServerSocket first(0);
    QVERIFY(first.isListening());
    QServerSocket second(first.serverPort());
    QVERIFY(!second.isListening());
    QVERIFY(!second.errorString().isEmpty());
}

QTEST_GUILESS_MAIN(TstQServerSocket)
#include "tst_qserversocket.moc"

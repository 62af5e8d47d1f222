#include "qserversocket.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>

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
    void portInUseIsReported_data();
    void portInUseIsReported();
    void connectionsBeyondTheCapCloseTheLongestWaiting();
    void completeRequestIsServedWhileTricklersHoldTheCap();
    void wholeRequestNotReadYetIsNeverClosedForNewcomers();
    void unansweredConnectionIsClosed_data();
    void unansweredConnectionIsClosed();
    void oneHeaderReading_data();
    void oneHeaderReading();
};

namespace {
// True when this machine has an IPv6 loopback.
bool hasIpv6Loopback() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

// A local process that holds connections open and sends a byte now and then, never a whole
// request.
class Trickler : public QObject {
public:
    Trickler(quint16 port, int count, int everyMs) {
        for (int i = 0; i < count; ++i) {
            m_sockets.push_back(std::make_unique<QTcpSocket>());
            m_sockets.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (const auto& s : m_sockets) {
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write(QByteArray(1, kEndless[m_sent % (sizeof kEndless - 1)]));
            }
            ++m_sent;
        });
        m_timer.start(everyMs);
    }
    int connected() const {
        int n = 0;
        for (const auto& s : m_sockets)
            n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    }
    int sent() const { return m_sent; }

private:
    static constexpr char kEndless[] =
        "GET /taxdata HTTP/1.1\r\nX-Pad: aaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    QTimer m_timer;
    int m_sent = 0;
};
} // namespace

void TstQServerSocket::listensOnLoopbackOnly() {
    QServerSocket server(0);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    QCOMPARE(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.serverPort() != 0);
    // [::1] on the same port is held for as long as it listens: no other program takes it.
    if (hasIpv6Loopback()) {
        QVERIFY(server.holdsIpv6Loopback());
        QTcpServer other;
        QVERIFY(!other.listen(QHostAddress::LocalHostIPv6, server.serverPort()));
        QCOMPARE(other.serverError(), QAbstractSocket::AddressInUseError);
    }
    const quint16 port = server.serverPort();
    server.close();
    QVERIFY(!server.isListening());
    QVERIFY(!server.holdsIpv6Loopback());
    QTcpServer after;
    QVERIFY(after.listen(QHostAddress::LocalHost, port));
}

void TstQServerSocket::wholeRequestReachesTheReceiver_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("overIpv6");
    const QByteArray get = "GET /taxdata?t=abcdef123 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QTest::newRow("one write") << QList<QByteArray>{get} << false;
    QTest::newRow("split in the head")
        << QList<QByteArray>{get.left(7), get.mid(7, 30), get.mid(37)} << false;
    QTest::newRow("bare line feeds")
        << QList<QByteArray>{"GET /logout HTTP/1.0\nHost: x\n\n"} << false;
    QTest::newRow("body by length")
        << QList<QByteArray>{"POST /x HTTP/1.1\r\nContent-Length: 10\r\n\r\n01234", "56789"}
        << false;
    // A browser sent to "localhost" may come over IPv6.
    QTest::newRow("over the IPv6 loopback")
        << QList<QByteArray>{"GET /taxdata?t=abcdef123 HTTP/1.1\r\nHost: localhost\r\n\r\n"}
        << true;
}

void TstQServerSocket::wholeRequestReachesTheReceiver() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, overIpv6);
    if (overIpv6 && !hasIpv6Loopback())
        QSKIP("this machine has no IPv6 loopback");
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
    client.connectToHost(overIpv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost,
                         server.serverPort());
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

void TstQServerSocket::portInUseIsReported_data() {
    QTest::addColumn<bool>("overIpv6");
    QTest::newRow("127.0.0.1 held") << false;
    // Another program at [::1] would get what a browser sends to "localhost".
    QTest::newRow("[::1] held") << true;
}

void TstQServerSocket::portInUseIsReported() {
    QFETCH(bool, overIpv6);
    if (overIpv6 && !hasIpv6Loopback())
        QSKIP("this machine has no IPv6 loopback");
    QTcpServer first;
    QVERIFY(first.listen(overIpv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost, 0));
    QServerSocket second(first.serverPort());
    QVERIFY(!second.isListening());
    QVERIFY(!second.holdsIpv6Loopback());
    if (!overIpv6)
        QVERIFY(!second.errorString().isEmpty());
    // Nothing of the failed attempt stays bound.
    if (overIpv6) {
        QTcpServer v4;
        QVERIFY(v4.listen(QHostAddress::LocalHost, first.serverPort()));
    }
}

// Connections held open by some local process cannot use up the descriptors: at most the cap
// stay open, and each newcomer closes the unfinished one that has waited longest.
void TstQServerSocket::connectionsBeyondTheCapCloseTheLongestWaiting() {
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
        QTRY_COMPARE_WITH_TIMEOUT(idle.back()->state(), QAbstractSocket::ConnectedState, kWaitMs);
        // Accepted in this order.
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(),
                                  std::min(i + 1, QServerSocket::kMaxConnections), kWaitMs);
    }
    QCOMPARE(server.openConnections(), QServerSocket::kMaxConnections);
    for (int i = 0; i < int(idle.size()); ++i) {
        const QAbstractSocket::SocketState want =
            i < extra ? QAbstractSocket::UnconnectedState : QAbstractSocket::ConnectedState;
        QTRY_COMPARE_WITH_TIMEOUT(idle[size_t(i)]->state(), want, kWaitMs);
    }

    // A real request is served at once, the house still full.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    client.write("GET /logout HTTP/1.0\nHost: 127.0.0.1\n\n");
    QTRY_COMPARE_WITH_TIMEOUT(received, 1, kWaitMs);
    QVERIFY(server.openConnections() <= QServerSocket::kMaxConnections);
}

// A full house of connections that each send a byte every 100 ms, far from their deadline: the
// preparer's own callback, which comes whole, is still answered, at once.
void TstQServerSocket::completeRequestIsServedWhileTricklersHoldTheCap() {
    QServerSocket server(0);
    QVERIFY(server.isListening());
    QCOMPARE(server.requestDeadline(), QServerSocket::kDefaultRequestDeadlineMs);
    QList<QByteArray> received;
    connect(&server, &QServerSocket::dataReceived, this, [&](QTcpSocket* socket, QByteArray data) {
        received << data;
        socket->write("HTTP/1.0 200 OK\nContent-Length: 2\n\nok");
    });
    Trickler jam(server.serverPort(), QServerSocket::kMaxConnections, 100);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), QServerSocket::kMaxConnections, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(jam.sent() >= 3, kWaitMs);

    const QByteArray callback = "GET /taxdata?t=abcdef123 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QTcpSocket client;
    QSignalSpy disconnected(&client, &QTcpSocket::disconnected);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    client.write(callback);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    QCOMPARE(client.readAll(), QByteArray("HTTP/1.0 200 OK\nContent-Length: 2\n\nok"));
    QCOMPARE(received, QList<QByteArray>{callback});
    // What the tricklers sent never made a request.
    QTest::qWait(300);
    QCOMPARE(received.size(), 1);
}

// Newcomers accepted in one run keep the listener from reading what came meanwhile. A request
// that arrived whole is never the connection closed to make room for them, read yet or not.
void TstQServerSocket::wholeRequestNotReadYetIsNeverClosedForNewcomers() {
    QServerSocket server(0);
    QVERIFY(server.isListening());
    // A house small enough that it and the newcomers all wait in the system's queue while the
    // listener does not run.
    server.setMaxConnections(16);
    const int house = server.maxConnections();
    QList<QByteArray> received;
    connect(&server, &QServerSocket::dataReceived, this, [&](QTcpSocket* socket, QByteArray data) {
        received << data;
        socket->write("HTTP/1.0 200 OK\nContent-Length: 2\n\nok");
    });
    std::vector<std::unique_ptr<QTcpSocket>> others;
    auto connectOther = [&]() {
        others.push_back(std::make_unique<QTcpSocket>());
        others.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
        return others.back()->waitForConnected(kWaitMs);
    };
    // A full house of connections that send nothing.
    for (int i = 0; i < house; ++i)
        QVERIFY(connectOther());
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), house, kWaitMs);

    // Before the listener's next turn the callback comes whole, and more newcomers than the
    // house holds queue behind it: all are accepted in one run.
    const QByteArray callback = "GET /taxdata?t=abcdef123 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QTcpSocket client;
    QSignalSpy disconnected(&client, &QTcpSocket::disconnected);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(kWaitMs));
    client.write(callback);
    QVERIFY(client.waitForBytesWritten(kWaitMs));
    for (int i = 0; i <= house; ++i)
        QVERIFY(connectOther());

    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    QCOMPARE(client.readAll(), QByteArray("HTTP/1.0 200 OK\nContent-Length: 2\n\nok"));
    QCOMPARE(received, QList<QByteArray>{callback});
    QVERIFY(server.openConnections() <= house);
}

void TstQServerSocket::unansweredConnectionIsClosed_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("deadlineMs"); // 0: the default
    QTest::addColumn<int>("trickleMs");  // one byte of sent this often; 0: all at once
    QTest::newRow("oversized request")
        << "GET /taxdata?t=" + QByteArray(QServerSocket::kMaxRequestBytes, 'a') << 0 << 0;
    // A connection that does not send its whole request in time is closed.
    QTest::newRow("nothing sent") << QByteArray() << 300 << 0;
    QTest::newRow("half a request")
        << QByteArray("GET /taxdata?t=abcdef HTTP/1.1\r\nHost: 12") << 300 << 0;
    // However often a byte comes: the clock runs for the whole request.
    QTest::newRow("head trickled byte by byte")
        << "GET /taxdata?t=abcdef HTTP/1.1\r\nX-Pad: " + QByteArray(400, 'a') << 600 << 40;
    QTest::newRow("body trickled byte by byte")
        << "POST /x HTTP/1.1\r\nContent-Length: 400\r\n\r\n" + QByteArray(400, 'b') << 600 << 40;
}

// A request too large, or one that does not come whole within the deadline, is closed
// without reaching the receiver.
void TstQServerSocket::unansweredConnectionIsClosed() {
    QFETCH(QByteArray, sent);
    QFETCH(int, deadlineMs);
    QFETCH(int, trickleMs);
    QServerSocket server(0);
    QVERIFY(server.isListening());
    if (deadlineMs > 0)
        server.setRequestDeadline(deadlineMs);
    int received = 0;
    connect(&server, &QServerSocket::dataReceived, this,
            [&](QTcpSocket*, QByteArray) { ++received; });
    QTcpSocket client;
    QSignalSpy disconnected(&client, &QTcpSocket::disconnected);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
    QTimer trickle;
    int next = 0;
    connect(&trickle, &QTimer::timeout, this, [&]() {
        if (next < sent.size() && client.state() == QAbstractSocket::ConnectedState)
            client.write(sent.mid(next++, 1));
    });
    if (trickleMs > 0)
        trickle.start(trickleMs);
    else if (!sent.isEmpty())
        client.write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    trickle.stop();
    QCOMPARE(received, 0);
    // Closed well before the trickle would have ended.
    if (trickleMs > 0)
        QVERIFY(next < sent.size());
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, kWaitMs);
}

void TstQServerSocket::oneHeaderReading_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");
    const QByteArray line = "GET /taxdata?t=abc HTTP/1.1\r\n";
    QTest::newRow("any case, spaces trimmed")
        << line + "hOsT:   127.0.0.1:46249  \r\n\r\n"
        << QByteArray("Host") << true << QByteArray("127.0.0.1:46249");
    QTest::newRow("the first of two") << line + "Host: a\r\nHost: b\r\n\r\n"
                                      << QByteArray("host") << true << QByteArray("a");
    QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.0\nContent-Length: 12\n\n")
                                     << QByteArray("content-length") << true << QByteArray("12");
    // The request line and the body are no headers.
    QTest::newRow("not in the request line") << QByteArray("Host: x /taxdata HTTP/1.1\r\n\r\n")
                                             << QByteArray("host") << false << QByteArray();
    QTest::newRow("not in the body") << line + "X: 1\r\n\r\nHost: x\r\n"
                                     << QByteArray("host") << false << QByteArray();
    QTest::newRow("empty value") << line + "Sec-Fetch-Mode:\r\n\r\n"
                                 << QByteArray("sec-fetch-mode") << true << QByteArray();
}

// The listener and the callback server read a head the same way.
void TstQServerSocket::oneHeaderReading() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, name);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);
    QByteArray got = "untouched";
    QCOMPARE(QServerSocket::headerValue(request, name, got), found);
    if (found)
        QCOMPARE(got, value);
}

QTEST_GUILESS_MAIN(TstQServerSocket)
#include "tst_qserversocket.moc"

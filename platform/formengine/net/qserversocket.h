#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QTcpServer>

class QTcpSocket;

// Plain HTTP listener for the browser callback of the CRA sign-in: listens on the loopback only
// (never on an outside interface), gathers one request per connection (the head up to the
// empty line, and a body as long as its Content-Length) and emits dataReceived with it. The
// receiver answers inside the slot by writing to the socket; when the slot returns the
// connection is closed. A request larger than kMaxRequestBytes is dropped unanswered.
//
// It takes 127.0.0.1 and, on a machine that has an IPv6 loopback, [::1] on the same port, and
// holds both for as long as it listens: a browser may reach "localhost" over either, and no
// other program can take the IPv6 one meanwhile. Where [::1] is held by another program, it
// does not listen at all.
//
// Connections cost descriptors, and any local process can open them. Each connection has
// requestDeadline() ms from its opening for its whole request (bytes that trickle in do not
// extend it); then it is closed unanswered. At most maxConnections() are open at once: a further
// one closes the unfinished one that has waited longest, so a request that comes complete is
// never turned away by connections that send nothing or next to nothing. Unfinished counts what
// has arrived, read yet or not: a flood of newcomers never closes a request that came whole.
//
// Whether listening worked: isListening(), errorString() (for example a port in use).
class QServerSocket : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 64 * 1024;
    // Room enough that a browser whose request follows its connection by a moment is not
    // crowded out by newcomers first: a flood must open this many before it closes anything.
    static constexpr int kMaxConnections = 256;
    static constexpr int kDefaultRequestDeadlineMs = 15000;

    // port 0 picks a port free on both loopback addresses (serverPort() tells which).
    explicit QServerSocket(quint16 port, QObject* parent = nullptr);
    ~QServerSocket() override;

    // Stops listening on both addresses; connections already open stay until answered or
    // timed out. (Hides QTcpServer::close, which knows only the first address.)
    void close();
    // True while [::1] is held too.
    bool holdsIpv6Loopback() const;

    // Applies to connections opened from now on; 0 or less restores the default.
    void setRequestDeadline(int ms) {
        m_requestDeadlineMs = ms > 0 ? ms : kDefaultRequestDeadlineMs;
    }
    int requestDeadline() const { return m_requestDeadlineMs; }
    // Applies from the next connection on; 0 or less restores kMaxConnections.
    void setMaxConnections(int n) { m_maxConnections = n > 0 ? n : kMaxConnections; }
    int maxConnections() const { return m_maxConnections; }
    // Connections open now.
    int openConnections() const { return m_open; }

    // The one reading of a request head, for the listener and its receivers: the value of the
    // first header of that name (any case) among the lines after the request line, up to the
    // empty line; false when there is none.
    static bool headerValue(const QByteArray& request, const QByteArray& name, QByteArray& value);

signals:
    void dataReceived(QTcpSocket* socket, QByteArray data);

protected:
    void incomingConnection(qintptr handle) override;

private:
    class Ipv6Loopback;
    struct Pending {
        QByteArray data;
        quint64 order = 0;
    };
    bool listenOnBoth(quint16 port);
    void onReadyRead(QTcpSocket* socket);
    // Closes the unfinished connection opened first; false when every open one is answered or
    // holds its whole request.
    bool closeLongestWaiting();
    // Drops a connection from the unfinished ones (answered, closed or timed out).
    void forget(QTcpSocket* socket);
    // Whether what has come on the connection, read or still waiting, is a whole request.
    static bool holdsWholeRequest(QTcpSocket* socket, const QByteArray& gathered);

    Ipv6Loopback* m_ipv6 = nullptr;
    QHash<QTcpSocket*, Pending> m_pending;
    QMap<quint64, QTcpSocket*> m_byAge; // the unfinished ones by their opening

    quint64 m_opened = 0;
    int m_open = 0;
    int m_requestDeadlineMs = kDefaultRequestDeadlineMs;
    int m_maxConnections = kMaxConnections;
};

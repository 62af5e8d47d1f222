#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>

class QTcpSocket;

// Plain HTTP listener for the browser callback of the CRA sign-in: listens on 127.0.0.1 only
// (never on an outside interface), gathers one request per connection (the head up to the
// empty line, and a body as long as its Content-Length) and emits dataReceived with it. The
// receiver answers inside the slot by writing to the socket; when the slot returns the
// connection is closed. A request larger than kMaxRequestBytes is dropped unanswered.
//
// Connections cost descriptors, and any local process can open them: at most kMaxConnections
// are open at once (a further one is closed at once), and one that sends nothing for
// idleTimeout() ms is closed unanswered.
//
// Whether listening worked: isListening(), errorString() (for example a port in use).
class QServerSocket : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 64 * 1024;
    static constexpr int kMaxConnections = 16;
    static constexpr int kDefaultIdleTimeoutMs = 15000;

    // port 0 picks a free port (serverPort() tells which).
    explicit QServerSocket(quint16 port, QObject* parent = nullptr);
    ~QServerSocket() override;

    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms > 0 ? ms : kDefaultIdleTimeoutMs; }
    int idleTimeout() const { return m_idleTimeoutMs; }
    // Connections open now.
    int openConnections() const { return m_open; }

signals:
    void dataReceived(QTcpSocket* socket, QByteArray data);

protected:
    void incomingConnection(qintptr handle) override;

private:
    void onReadyRead(QTcpSocket* socket);
    QHash<QTcpSocket*, QByteArray> m_pending;
    int m_open = 0;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
};

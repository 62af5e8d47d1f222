#include "qserversocket.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Length of the request head including its empty line, or -1 while it is incomplete.
int headLength(const QByteArray& data) {
    const int crlf = data.indexOf("\r\n\r\n");
    const int lf = data.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return crlf + 4;
    if (lf >= 0)
        return lf + 2;
    return -1;
}

// Content-Length of the head; 0 when absent, -1 when unreadable.
qint64 contentLength(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 n = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && n >= 0 ? n : -1;
    }
    return 0;
}

} // namespace

QServerSocket::QServerSocket(quint16 port, QObject* parent) : QTcpServer(parent) {
    listen(QHostAddress::LocalHost, port);
}

QServerSocket::~QServerSocket() {
    close();
}

void QServerSocket::incomingConnection(qintptr handle) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (m_open >= kMaxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    m_pending.insert(socket, QByteArray());
    // A connection that sends nothing for a while is closed; every byte that comes restarts
    // the clock.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [this, socket]() {
        m_pending.remove(socket);
        socket->abort();
    });
    idle->start(m_idleTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, idle]() {
        idle->start(m_idleTimeoutMs);
        onReadyRead(socket);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        m_pending.remove(socket);
        --m_open;
        socket->deleteLater();
    });
}

void QServerSocket::onReadyRead(QTcpSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) {
        socket->readAll(); // already answered; ignore what follows
        return;
    }
    it.value() += socket->readAll();
    const QByteArray& data = it.value();
    if (data.size() > kMaxRequestBytes) {
        m_pending.erase(it);
        socket->abort();
        return;
    }
    const int head = headLength(data);
    if (head < 0)
        return;
    const qint64 body = contentLength(data.left(head));
    if (body < 0 || head + body > kMaxRequestBytes) {
        m_pending.erase(it);
        socket->abort();
        return;
    }
    if (data.size() < head + body)
        return;

    const QByteArray request = data.left(int(head + body));
    m_pending.erase(it);
    emit dataReceived(socket, request);
    socket->disconnectFromHost();
}

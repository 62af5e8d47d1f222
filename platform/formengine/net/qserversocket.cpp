#include "qserversocket.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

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
    QByteArray value;
    if (!QServerSocket::headerValue(head, "content-length", value))
        return 0;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// The length of the whole request data begins with; 0 while more is to come; -1 when it can
// never be taken (too large, or a length that cannot be read).
qint64 wholeRequestLength(const QByteArray& data) {
    if (data.size() > QServerSocket::kMaxRequestBytes)
        return -1;
    const int head = headLength(data);
    if (head < 0)
        return 0;
    const qint64 body = contentLength(data.left(head));
    if (body < 0 || head + body > QServerSocket::kMaxRequestBytes)
        return -1;
    return data.size() < head + body ? 0 : head + body;
}

// Tries for a port that is free on both loopback addresses, when any port will do.
constexpr int kPortAttempts = 20;

} // namespace

// Takes the connections to [::1] for the listener that owns it.
class QServerSocket::Ipv6Loopback : public QTcpServer {
public:
    explicit Ipv6Loopback(QServerSocket* owner) : QTcpServer(owner), m_owner(owner) {}

protected:
    void incomingConnection(qintptr handle) override { m_owner->incomingConnection(handle); }

private:
    QServerSocket* m_owner;
};

bool QServerSocket::headerValue(const QByteArray& request, const QByteArray& name,
                                QByteArray& value) {
    const QByteArray wanted = name.toLower();
    const QList<QByteArray> lines = request.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            break;
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == wanted) {
            value = line.mid(colon + 1).trimmed();
            return true;
        }
    }
    return false;
}

QServerSocket::QServerSocket(quint16 port, QObject* parent) : QTcpServer(parent) {
    // Port 0: another program may hold [::1] on the port 127.0.0.1 gave; pick again.
    for (int attempt = 0; attempt < (port == 0 ? kPortAttempts : 1); ++attempt) {
        if (listenOnBoth(port))
            break;
    }
}

QServerSocket::~QServerSocket() {
    close();
}

bool QServerSocket::listenOnBoth(quint16 port) {
    if (!listen(QHostAddress::LocalHost, port))
        return false;
    m_ipv6 = new Ipv6Loopback(this);
    if (m_ipv6->listen(QHostAddress::LocalHostIPv6, serverPort()))
        return true;
    const bool held = m_ipv6->serverError() == QAbstractSocket::AddressInUseError;
    delete m_ipv6;
    m_ipv6 = nullptr;
    // Without an IPv6 loopback no other program can take it either.
    if (!held)
        return true;
    QTcpServer::close();
    return false;
}

void QServerSocket::close() {
    delete m_ipv6;
    m_ipv6 = nullptr;
    QTcpServer::close();
}

bool QServerSocket::holdsIpv6Loopback() const {
    return m_ipv6 && m_ipv6->isListening();
}

void QServerSocket::incomingConnection(qintptr handle) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // A full house makes room for the newcomer: what waits longest without a whole request is
    // the furthest from ever sending one. Only when every open connection has its answer (and
    // goes at once) or its whole request (to be read in its turn) is the newcomer turned away.
    if (m_open >= m_maxConnections && !closeLongestWaiting()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    m_pending.insert(socket, Pending{QByteArray(), ++m_opened});
    m_byAge.insert(m_opened, socket);
    // One clock for the whole request from the opening on: bytes that trickle in do not
    // restart it. A connection answered but not yet gone is closed then too.
    QTimer::singleShot(m_requestDeadlineMs, socket, [this, socket]() {
        forget(socket);
        socket->abort();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        socket->disconnect(this);
        forget(socket);
        --m_open;
        socket->deleteLater();
    });
}

void QServerSocket::forget(QTcpSocket* socket) {
    const auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    m_byAge.remove(it.value().order);
    m_pending.erase(it);
}

bool QServerSocket::holdsWholeRequest(QTcpSocket* socket, const QByteArray& gathered) {
    // Looked at, not taken: the request is read and delivered in its turn, as any other.
    QByteArray data = gathered;
    data += socket->peek(kMaxRequestBytes + 1 - data.size());
#ifdef Q_OS_UNIX
    const int fd = int(socket->socketDescriptor());
    int waiting = 0;
    if (fd >= 0 && data.size() <= kMaxRequestBytes && ::ioctl(fd, FIONREAD, &waiting) == 0 &&
        waiting > 0) {
        const int had = data.size();
        data.resize(had + std::min(waiting, kMaxRequestBytes + 1 - had));
        const ssize_t got = ::recv(fd, data.data() + had, size_t(data.size() - had), MSG_PEEK);
        data.resize(had + int(std::max<ssize_t>(got, 0)));
    }
#endif
    return wholeRequestLength(data) > 0;
}

bool QServerSocket::closeLongestWaiting() {
    // Oldest first, and only as far as the first one without its whole request: a newcomer
    // costs a look at one connection or two, not at the whole house.
    for (auto it = m_byAge.cbegin(); it != m_byAge.cend(); ++it) {
        QTcpSocket* socket = it.value();
        // Judged by what has come, read or not: newcomers accepted in a run keep the listener
        // from reading, and a request that came whole meanwhile is never the one closed.
        if (holdsWholeRequest(socket, m_pending.value(socket).data))
            continue;
        // Counted off here, whenever its disconnected signal would come.
        socket->disconnect(this);
        forget(socket);
        --m_open;
        socket->abort();
        socket->deleteLater();
        return true;
    }
    return false;
}

void QServerSocket::onReadyRead(QTcpSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) {
        socket->readAll(); // already answered; ignore what follows
        return;
    }
    it.value().data += socket->readAll();
    const qint64 whole = wholeRequestLength(it.value().data);
    if (whole < 0) {
        forget(socket);
        socket->abort();
        return;
    }
    if (whole == 0)
        return;

    const QByteArray request = it.value().data.left(int(whole));
    forget(socket);
    emit dataReceived(socket, request);
    socket->disconnectFromHost();
}

/*
 * Serves canned HTTP replies on the loopback address from the test's own event loop. accept()
 * gathers each connection's bytes until the request head is whole, then hands the path to
 * answer(), which sends the reply at once or in timed chunks. The connection records live in
 * m_connections until stop(), and the socket and timer callbacks reach them through raw pointers.
 */
#include "promo_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace tt::test {

struct PromoServer::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray request;
    bool answered = false;
    QByteArray pending;  // body bytes still to send in chunks
    int chunkBytes = 0;
    std::unique_ptr<QTimer> timer;
};

// The lifetime runs from construction, not from listen(), and needs a running event loop to
// expire.
PromoServer::PromoServer(int maxRequests, int lifetimeMs) : m_maxRequests(maxRequests) {
    m_lifetime.setSingleShot(true);
    QObject::connect(&m_lifetime, &QTimer::timeout, &m_server, [this] { stop(); });
    m_lifetime.start(lifetimeMs);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
}

PromoServer::~PromoServer() { stop(); }

// Port 0 lets the system pick a free port, so port() and base() mean something only once this has
// succeeded.
bool PromoServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

QString PromoServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

quint16 PromoServer::port() const { return m_server.serverPort(); }

void PromoServer::route(const QByteArray& path, CannedResponse response) {
    m_routes[path] = std::move(response);
}

int PromoServer::requests(const QByteArray& path) const { return static_cast<int>(m_log.count(path)); }

void PromoServer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        m_connections.append(c);
        Connection* raw = c.get();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, raw] {
            raw->request += raw->socket->readAll();
            // A head may come in several reads, so bytes pile up until the blank line; input after
            // the first head gets no second answer.
            if (raw->answered || raw->request.size() > 64 * 1024) return;
            const qsizetype end = raw->request.indexOf("\r\n\r\n");
            if (end < 0) return;
            raw->answered = true;
            const QList<QByteArray> words = raw->request.left(raw->request.indexOf("\r\n")).split(' ');
            // The query stays in the path: "GET /a?b=1 HTTP/1.1" gives "/a?b=1", which must equal
            // a route's key exactly.
            const QByteArray path = words.size() >= 2 ? words[1] : QByteArray("/");
            m_log.append(path);
            m_heads.append(raw->request.left(end));
            // The request is logged before this check: with a limit of 200, the 201st still counts
            // in requests() but its connection is dropped.
            if (m_log.size() > m_maxRequests) {
                raw->socket->abort();
                return;
            }
            answer(*raw, path);
        });
    }
}

void PromoServer::answer(Connection& c, const QByteArray& path) {
    CannedResponse r;
    if (auto it = m_routes.find(path); it != m_routes.end()) {
        r = it.value();
    } else {
        r.status = 404;
        r.body = "not found";
    }
    // The socket stays open, so the client waits until it gives up or stop() aborts.
    if (r.silent) return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " Canned\r\n";
    head += "Content-Type: " + r.contentType + "\r\n";
    if (r.sendLength)
        head += "Content-Length: " +
                QByteArray::number(r.declaredLength >= 0 ? r.declaredLength : r.body.size()) + "\r\n";
    for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    c.socket->write(head);

    if (r.chunkBytes <= 0) {
        c.socket->write(r.body);
        c.socket->disconnectFromHost();
        return;
    }
    c.pending = r.body;
    c.chunkBytes = r.chunkBytes;
    c.timer = std::make_unique<QTimer>();
    Connection* raw = &c;
    // A body of 25 bytes in chunks of 10 goes out as 10, 10 and 5, the first after one delay; the
    // tick that empties pending also closes.
    QObject::connect(c.timer.get(), &QTimer::timeout, c.socket, [raw] {
        raw->socket->write(raw->pending.left(raw->chunkBytes));
        raw->pending.remove(0, raw->chunkBytes);
        if (raw->pending.isEmpty()) {
            raw->timer->stop();
            raw->socket->disconnectFromHost();
        }
    });
    c.timer->start(r.chunkDelayMs);
}

void PromoServer::stop() {
    m_server.close();
    for (auto& c : m_connections) {
        if (c->timer) c->timer->stop();
        // Disconnected first, so that abort() sets off no handler while the records are being
        // dropped.
        QObject::disconnect(c->socket, nullptr, nullptr, nullptr);
        c->socket->abort();
        c->socket->deleteLater();
    }
    m_connections.clear();
}

}  // namespace tt::test

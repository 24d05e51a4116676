#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <memory>

namespace tt::test {

// What the server answers on one path.
struct CannedResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;  // extra headers, e.g. Location
    bool sendLength = true;      // false: no Content-Length, the body ends when the connection closes
    qint64 declaredLength = -1;  // >= 0: the Content-Length claimed instead of the body's size
    int chunkBytes = 0;          // > 0: the body goes out in chunks of this size ...
    int chunkDelayMs = 0;        // ... one every this many milliseconds
    bool silent = false;         // read the request and never answer
};

// A promotional server on 127.0.0.1 (a free port) for tests. Unknown paths answer 404. It takes
// at most maxRequests requests and shuts itself down after lifetimeMs, whatever the test does.
class PromoServer {
public:
    explicit PromoServer(int maxRequests = 200, int lifetimeMs = 60000);
    ~PromoServer();

    bool listen();
    void stop();           // closes the port and every connection; nothing answers any more
    QString base() const;  // "http://127.0.0.1:PORT"
    quint16 port() const;
    void route(const QByteArray& path, CannedResponse response);
    int requests() const { return static_cast<int>(m_log.size()); }
    int requests(const QByteArray& path) const;
    const QList<QByteArray>& log() const { return m_log; }  // paths, in order of arrival
    const QList<QByteArray>& heads() const { return m_heads; }  // each request's head, as it came

private:
    struct Connection;
    void accept();
    void answer(Connection& c, const QByteArray& path);

    QTcpServer m_server;
    QTimer m_lifetime;
    int m_maxRequests;
    QMap<QByteArray, CannedResponse> m_routes;
    QList<QByteArray> m_log;
    QList<QByteArray> m_heads;
    QList<std::shared_ptr<Connection>> m_connections;
};

}  // namespace tt::test

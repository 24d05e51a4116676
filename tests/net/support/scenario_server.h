#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tt::test {

// The scenario server (scenario_server.py, which lists its scenarios) in a process of its own, on
// 127.0.0.1 at free ports: a real socket and a server that answers whatever the test's own event
// loop does. It stops when the object goes.
class ScenarioServer {
public:
    ScenarioServer() = default;
    ~ScenarioServer();
    ScenarioServer(const ScenarioServer&) = delete;
    ScenarioServer& operator=(const ScenarioServer&) = delete;

    // Starts the server; with tls, also an https port whose certificate (made now for 127.0.0.1)
    // this process trusts from then on. False, with why(), when it cannot start.
    bool start(bool tls = false);
    const QString& why() const { return m_why; }

    QString base() const;     // "http://127.0.0.1:PORT"
    QString tlsBase() const;  // "https://127.0.0.1:PORT"
    std::string url(const QString& path) const { return (base() + path).toStdString(); }
    std::string tlsUrl(const QString& path) const { return (tlsBase() + path).toStdString(); }

    // The paths asked for so far, in order of arrival.
    QStringList requests();

private:
    bool makeCertificate();

    QProcess m_process;
    QTemporaryDir m_dir;
    QString m_why;
    quint16 m_port = 0;
    quint16 m_tlsPort = 0;
    QStringList m_requests;
    QByteArray m_partial;
};

}  // namespace tt::test

/*
 * Runs the scenario server as a child process and talks to it through its pipes. start() makes a
 * certificate when TLS is wanted, launches the script and blocks until its first output line gives
 * the ports. Later lines are the request log that requests() collects, and closing the child's
 * input tells it to end.
 */
#include "scenario_server.h"

#include <QFile>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace tt::test {

ScenarioServer::~ScenarioServer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();  // the server ends when its input does
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool ScenarioServer::makeCertificate() {
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                   "-keyout", m_dir.filePath("key.pem"), "-out", m_dir.filePath("cert.pem")});
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
        m_why = "openssl could not make a certificate: " + QString::fromUtf8(openssl.readAllStandardError());
        return false;
    }
    const QList<QSslCertificate> made = QSslCertificate::fromPath(m_dir.filePath("cert.pem"));
    if (made.isEmpty()) {
        m_why = "the certificate openssl made cannot be read";
        return false;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // This extends the process-wide default, so it reaches connections that take their
    // configuration from there afterwards.
    config.addCaCertificates(made);
    QSslConfiguration::setDefaultConfiguration(config);
    return true;
}

bool ScenarioServer::start(bool tls) {
    if (tls && !makeCertificate()) return false;
    QStringList args{QStringLiteral(TT_SCENARIO_SERVER)};
    if (tls) args << "--tls" << m_dir.filePath("cert.pem") << m_dir.filePath("key.pem");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TT_PYTHON), args);
    if (!m_process.waitForStarted(10000)) {
        m_why = "python3 does not start: " + m_process.errorString();
        return false;
    }
    // The 20 seconds count anew for each wait, so a line that arrives in pieces is still read
    // whole.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000)) {
            m_why = "the scenario server gave no port";
            return false;
        }
    }
    const QList<QByteArray> ports = m_process.readLine().trimmed().split(' ');
    m_port = ports.size() == 2 ? static_cast<quint16>(ports[0].toUInt()) : 0;
    m_tlsPort = ports.size() == 2 ? static_cast<quint16>(ports[1].toUInt()) : 0;
    // "40123 0" is accepted without tls and refused with it; a word that is no number becomes 0.
    if (m_port == 0 || (tls && m_tlsPort == 0)) {
        m_why = "the scenario server gave no port";
        return false;
    }
    return true;
}

QString ScenarioServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString ScenarioServer::tlsBase() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_tlsPort); }

QStringList ScenarioServer::requests() {
    m_partial += m_process.readAllStandardOutput();
    qsizetype end;
    // Only whole lines are taken: if "GET /a", a newline and "GET /b" have come, "/a" is listed
    // and the rest waits in m_partial for its newline.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QByteArray line = m_partial.left(end);
        m_partial.remove(0, end + 1);
        if (line.startsWith("GET ")) m_requests << QString::fromUtf8(line.mid(4));
    }
    return m_requests;
}

}  // namespace tt::test

/*
 * Runs the app as a child process and talks to it over its standard streams. Each command goes out
 * as one line and blocks until one line comes back, so answers pair with commands purely by order.
 * Failures to start, answer or parse come back as an ordinary answer object, which valueAt can
 * read like a real one.
 */
#include "driver_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <sstream>

namespace tt::e2e {

DriverSession::DriverSession(const QStringList& extraArgs) {
    const QString binary = QString::fromUtf8(TT_BUILD_DIR) + "/tunetoy";
    QStringList args{"--drive"};
    args << extraArgs;
    // Keeps standard error out of the stream that send() parses line by line.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(binary, args);
    m_started = m_process.waitForStarted(10000);
}

DriverSession::~DriverSession() {
    if (m_process.state() != QProcess::NotRunning) {
        // Closing its input gives the child an end of file to finish on; it is killed only after 5
        // s, and the last wait collects the killed process.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QJsonObject DriverSession::send(const std::string& command) {
    auto failure = [&](const std::string& why) {
        return QJsonObject{{"ok", false},
                           {"error", QString::fromStdString(why + " (command: " + command + ")")}};
    };
    if (!m_started) return failure("the driver did not start");
    m_process.write(QByteArray::fromStdString(command + "\n"));
    m_process.waitForBytesWritten(5000);
    // A line already buffered is taken even if the process has since ended. The 20 s limit
    // restarts with each arriving chunk, so it bounds silence, not the whole answer.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(20000))
            return failure("no answer from the driver");
    }
    const QByteArray line = m_process.readLine();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return failure("not one JSON object: " + line.toStdString());
    return doc.object();
}

std::string DriverSession::valueAt(const QJsonObject& answer, const std::string& path) {
    QJsonValue v = answer;
    std::stringstream steps(path);
    std::string step;
    // Only objects can be stepped into: a path going on past an array or a number gives
    // "<absent>". An empty path takes no step and yields the whole answer as JSON.
    while (std::getline(steps, step, '.')) {
        if (!v.isObject() || !v.toObject().contains(QString::fromStdString(step))) return "<absent>";
        v = v.toObject().value(QString::fromStdString(step));
    }
    switch (v.type()) {
        case QJsonValue::Bool:
            return v.toBool() ? "true" : "false";
        case QJsonValue::Null:
            return "null";
        case QJsonValue::String:
            return v.toString().toStdString();
        case QJsonValue::Double: {
            const double d = v.toDouble();
            // 10.0 becomes "10" and 2.5 becomes "2.500000"; the 1e15 bound keeps the cast within
            // long long.
            if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
            return std::to_string(d);
        }
        default:
            return QJsonDocument(v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject()))
                .toJson(QJsonDocument::Compact)
                .toStdString();
    }
}

std::string DriverSession::stderrText() { return m_process.readAllStandardError().toStdString(); }

}  // namespace tt::e2e

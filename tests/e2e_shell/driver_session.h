#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <string>

namespace tt::e2e {

// One run of `tunetoy --drive` on the real content: a command in, one JSON answer out.
class DriverSession {
public:
    explicit DriverSession(const QStringList& extraArgs = {});
    ~DriverSession();

    bool started() const { return m_started; }
    // Sends one command and returns its answer; {"ok":false,"error":...} if the driver gave none.
    QJsonObject send(const std::string& command);
    // The answer's value at a dotted path ("fields.FrameLang", "banner.visible") as text:
    // integers without a point, true / false, null, strings as they are; "<absent>" if missing.
    static std::string valueAt(const QJsonObject& answer, const std::string& path);
    std::string stderrText();

private:
    QProcess m_process;
    bool m_started = false;
};

}  // namespace tt::e2e

#pragma once

#include "platform/host_port.h"

namespace tt {

class EventLog;

// The host of a driven run: log lines go to standard error and the event log; addresses and quit
// requests are only recorded (nothing is opened, the run goes on). With an inner host (the
// window's) every call is recorded and then passed on to it.
class RecordingHost : public HostPort {
public:
    explicit RecordingHost(EventLog& events) : m_events(events) {}
    void openUrl(const std::string& url) override;
    void quit() override;
    void log(const std::string& line) override;

    bool quitRequested() const { return m_quit; }
    void setInner(HostPort* inner) { m_inner = inner; }

private:
    EventLog& m_events;
    bool m_quit = false;
    HostPort* m_inner = nullptr;
};

}  // namespace tt

#pragma once

#include <functional>

#include "platform/host_port.h"

namespace tt {

// The desktop's answers to what the app asks: the system browser for absolute http and https
// addresses only, quitting the event loop, and a debug log on standard error.
class DesktopHostPort : public HostPort {
public:
    void openUrl(const std::string& url) override;
    void quit() override;
    void log(const std::string& line) override;

    bool quitRequested() const { return m_quit; }
    // True for an absolute http or https address with a host.
    static bool isWebAddress(const std::string& url);

private:
    bool m_quit = false;
};

}  // namespace tt

#pragma once

#include <string>

namespace tt {

// What the app asks of the device it runs on.
class HostPort {
public:
    virtual ~HostPort() = default;
    virtual void openUrl(const std::string& url) = 0;  // in the external browser, a new window
    virtual void quit() = 0;
    virtual void log(const std::string& line) = 0;     // debug log
};

}  // namespace tt

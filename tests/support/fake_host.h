#pragma once

#include <string>
#include <vector>

#include "platform/host_port.h"

namespace tt::test {

// Records log lines, opened addresses and quit requests; opens nothing.
class FakeHost : public HostPort {
public:
    void openUrl(const std::string& url) override { urls.push_back(url); }
    void quit() override { ++quits; }
    void log(const std::string& line) override { logs.push_back(line); }

    std::vector<std::string> urls;
    std::vector<std::string> logs;
    int quits = 0;
};

}  // namespace tt::test

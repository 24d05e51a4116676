#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host_port.h"

namespace tt::test {

// Records log lines, opened addresses and quit requests; opens nothing.
class FakeHost : public HostPort {
public:
    void openUrl(const std::string& url) override {
        urls.push_back(url);
        note("openUrl " + url);
    }
    void quit() override {
        ++quits;
        note("quit");
    }
    void log(const std::string& line) override {
        logs.push_back(line);
        note("log " + line);
    }

    std::vector<std::string> urls;
    std::vector<std::string> logs;
    int quits = 0;
    // Told each call as "openUrl URL", "quit" or "log LINE", for a test that keeps one journal.
    std::function<void(const std::string& event)> onEvent;

private:
    void note(const std::string& event) {
        if (onEvent) onEvent(event);
    }
};

}  // namespace tt::test

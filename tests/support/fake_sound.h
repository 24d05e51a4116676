#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/sound_port.h"

namespace tt::test {

// The sound port of every test. Records every call. has() answers from known (every name when
// known is empty).
class FakeSound : public SoundPort {
public:
    void play(const std::string& name) override { note(name); }
    void stopAll() override { note("stopAll"); }
    bool has(const std::string& name) const override { return known.empty() || known.count(name) != 0; }

    std::vector<std::string> events;  // sound names played, and "stopAll"
    std::set<std::string> known;
    // Told each event as it is recorded, for a test that keeps one journal of several ports.
    std::function<void(const std::string& event)> onEvent;

private:
    void note(const std::string& event) {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
};

}  // namespace tt::test

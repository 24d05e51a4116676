#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/sound_port.h"

namespace tt::test {

// Records every call. has() answers from known (every name when known is empty).
class FakeSound : public SoundPort {
public:
    void play(const std::string& name) override { events.push_back(name); }
    void stopAll() override { events.push_back("stopAll"); }
    bool has(const std::string& name) const override { return known.empty() || known.count(name) != 0; }

    std::vector<std::string> events;  // sound names played, and "stopAll"
    std::set<std::string> known;
};

}  // namespace tt::test

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound_port.h"

namespace tt::test {

// The sound port of every test. Records every call. has() answers from known (every name when
// known is empty). Its clock is `clock`, which the test moves; plays asked ahead are kept in
// `ahead` until they are cancelled or the test takes them.
class FakeSound : public SoundPort {
public:
    void play(const std::string& name) override { note(name); }
    void stopAll() override {
        ahead.clear();
        note("stopAll");
    }
    bool has(const std::string& name) const override { return known.empty() || known.count(name) != 0; }
    std::int64_t clockFrames() const override { return clock; }
    void playAt(const std::string& name, std::int64_t frame) override { ahead.emplace_back(frame, name); }
    void cancelPlaysAhead() override {
        ahead.clear();
        ++cancels;
    }
    std::vector<ScoreNote> notesOf(const std::string& sound, const std::string& part) const override {
        auto it = scores.find({sound, part});
        return it == scores.end() ? std::vector<ScoreNote>{} : it->second;
    }

    std::vector<std::string> events;  // sound names played, and "stopAll"
    std::set<std::string> known;
    std::int64_t clock = 0;                                   // frames at 48 kHz
    std::vector<std::pair<std::int64_t, std::string>> ahead;  // frame, name; in the order asked
    int cancels = 0;
    std::map<std::pair<std::string, std::string>, std::vector<ScoreNote>> scores;  // (sound, part)
    // Told each event as it is recorded, for a test that keeps one journal of several ports.
    std::function<void(const std::string& event)> onEvent;

private:
    void note(const std::string& event) {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
};

}  // namespace tt::test

#pragma once

#include <string>

namespace tt {

// Named sounds of the sound bank: every play starts a new instance, fire-and-forget.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    virtual void play(const std::string& name) = 0;  // unknown name: one log line, nothing plays
    virtual void stopAll() = 0;                      // silences every voice with a short fade
    virtual bool has(const std::string& name) const = 0;
};

}  // namespace tt

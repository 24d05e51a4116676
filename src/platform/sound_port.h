#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tt {

// A note of a part of a score of the sound bank, its times in seconds from the score's start.
struct ScoreNote {
    double start = 0;
    double length = 0;  // its step as written
    int key = 60;       // MIDI key, 60 = c4
};

// Named sounds of the sound bank: every play starts a new instance, fire-and-forget.
//
// The output keeps a clock of its own, in frames of sampleRate() a second: a play asked now is
// timed by it, and playAt starts a sound at a frame of it, so that what a playback sounds lands
// where it was recorded whatever the frame rate. A port without a clock reads 0 and plays what
// playAt asks for at once.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    virtual void play(const std::string& name) = 0;  // unknown name: one log line, nothing plays
    virtual void stopAll() = 0;  // silences every voice with a short fade, and drops the plays asked ahead
    virtual bool has(const std::string& name) const = 0;

    virtual std::int64_t clockFrames() const { return 0; }
    virtual int sampleRate() const { return 48000; }
    // Starts the named sound when the clock reaches `frame`; a frame already passed starts it at
    // once (or not at all, where the output drops a play it could not take in time).
    virtual void playAt(const std::string& name, std::int64_t frame) {
        (void)frame;
        play(name);
    }
    // Drops every play asked with playAt that has not begun; what sounds already goes on.
    virtual void cancelPlaysAhead() {}
    // The notes of the part named `part` of a score, by their start; none for an unknown name, a
    // sample or a part the score does not have.
    virtual std::vector<ScoreNote> notesOf(const std::string& sound, const std::string& part) const {
        (void)sound;
        (void)part;
        return {};
    }
};

}  // namespace tt

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound_port.h"

namespace tt {

class EventLog;

// Records every sound started and every stop, then passes the call on to the real sound port
// (when there is one). A sound event carries `sample`, where the sound starts on the port's clock;
// a play asked ahead is recorded once the clock has passed its frame (report), and not at all if
// it was dropped before.
class RecordingSound : public SoundPort {
public:
    RecordingSound(EventLog& events, SoundPort* inner) : m_events(events), m_inner(inner) {}
    void setInner(SoundPort* inner) { m_inner = inner; }
    void play(const std::string& name) override;
    void stopAll() override;
    bool has(const std::string& name) const override;
    std::int64_t clockFrames() const override;
    int sampleRate() const override;
    void playAt(const std::string& name, std::int64_t frame) override;
    void cancelPlaysAhead() override;
    std::vector<ScoreNote> notesOf(const std::string& sound, const std::string& part) const override;

    // Records the plays asked ahead whose frame the clock has passed, in the order of their frames.
    void report();

private:
    EventLog& m_events;
    SoundPort* m_inner;
    std::vector<std::pair<std::int64_t, std::string>> m_ahead;  // frame, name
};

}  // namespace tt

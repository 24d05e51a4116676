#pragma once

#include "platform/sound_port.h"

namespace tt {

class EventLog;

// Records every sound started and every stop, then passes the call on to the real sound port
// (when there is one).
class RecordingSound : public SoundPort {
public:
    RecordingSound(EventLog& events, SoundPort* inner) : m_events(events), m_inner(inner) {}
    void setInner(SoundPort* inner) { m_inner = inner; }
    void play(const std::string& name) override;
    void stopAll() override;
    bool has(const std::string& name) const override;

private:
    EventLog& m_events;
    SoundPort* m_inner;
};

}  // namespace tt

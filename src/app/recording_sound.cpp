#include "app/recording_sound.h"

#include "app/event_log.h"

namespace tt {

void RecordingSound::play(const std::string& name) {
    // An unknown name starts nothing (the sound port logs it), so it is no sound event.
    if (m_inner && !m_inner->has(name)) {
        m_inner->play(name);
        return;
    }
    m_events.add(Json::object({{"t", "sound"}, {"name", name}}));
    if (m_inner) m_inner->play(name);
}

void RecordingSound::stopAll() {
    m_events.add(Json::object({{"t", "stopAll"}}));
    if (m_inner) m_inner->stopAll();
}

bool RecordingSound::has(const std::string& name) const {
    return m_inner ? m_inner->has(name) : true;
}

}  // namespace tt

/*
 * Logs sounds and forwards the calls to an inner port if one is set. Immediate plays are logged at
 * once with the current clock, while plays asked ahead wait in a list until report() finds their
 * frame passed. Stopping or cancelling empties that list, so those plays leave no event.
 */
#include "app/recording_sound.h"

#include <algorithm>

#include "app/event_log.h"

namespace tt {

namespace {

Json soundEvent(const std::string& name, std::int64_t sample) {
    return Json::object({{"t", "sound"}, {"name", name}, {"sample", static_cast<double>(sample)}});
}

}  // namespace

void RecordingSound::play(const std::string& name) {
    // An unknown name starts nothing (the sound port logs it), so it is no sound event.
    if (m_inner && !m_inner->has(name)) {
        m_inner->play(name);
        return;
    }
    m_events.add(soundEvent(name, clockFrames()));
    if (m_inner) m_inner->play(name);
}

void RecordingSound::stopAll() {
    m_events.add(Json::object({{"t", "stopAll"}}));
    m_ahead.clear();
    if (m_inner) m_inner->stopAll();
}

bool RecordingSound::has(const std::string& name) const {
    // Without an inner port every name counts as known, so a silent run still records its sounds.
    return m_inner ? m_inner->has(name) : true;
}

// With no inner port the clock stays at 0, so plays asked ahead for frame 0 or later are not
// reported.
std::int64_t RecordingSound::clockFrames() const { return m_inner ? m_inner->clockFrames() : 0; }

int RecordingSound::sampleRate() const { return m_inner ? m_inner->sampleRate() : SoundPort::sampleRate(); }

void RecordingSound::playAt(const std::string& name, std::int64_t frame) {
    if (m_inner && !m_inner->has(name)) {
        m_inner->playAt(name, frame);
        return;
    }
    m_ahead.emplace_back(frame, name);
    if (m_inner) m_inner->playAt(name, frame);
}

void RecordingSound::cancelPlaysAhead() {
    m_ahead.clear();
    if (m_inner) m_inner->cancelPlaysAhead();
}

std::vector<ScoreNote> RecordingSound::notesOf(const std::string& sound, const std::string& part) const {
    return m_inner ? m_inner->notesOf(sound, part) : std::vector<ScoreNote>{};
}

void RecordingSound::report() {
    if (m_ahead.empty()) return;
    const std::int64_t now = clockFrames();
    // Plays may be asked in any order; those for the same frame keep the order of asking.
    std::stable_sort(m_ahead.begin(), m_ahead.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The comparison is strict: with frames 300, 100 and 200 waiting and the clock at 200, just
    // 100 is recorded.
    auto due = m_ahead.begin();
    while (due != m_ahead.end() && due->first < now) ++due;
    for (auto it = m_ahead.begin(); it != due; ++it) m_events.add(soundEvent(it->second, it->first));
    m_ahead.erase(m_ahead.begin(), due);
}

}  // namespace tt

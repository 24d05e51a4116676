/*
 * Moves audio from the engine to the device in a loop: m_mix is rendered into again only once the
 * range from m_pendingFrom to m_pendingTo is used up, so a short write leaves its rest for the
 * next feed. Each rendered chunk also extends or resets the run of silent frames that quiet reads.
 */
#include "platform/sound/output_feeder.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/audio_device.h"
#include "platform/sound/sound_engine.h"

namespace tt {

OutputFeeder::OutputFeeder(SoundEngine& engine, AudioDevice& device) : m_engine(engine), m_device(device) {}

void OutputFeeder::feed() {
    int room = m_device.freeFrames();
    const std::int64_t now = m_engine.now();
    // 384 frames at 48000 Hz last 8,000,000 ns; the product needs 64 bits.
    const std::int64_t lasts = std::int64_t(m_device.bufferFrames()) * 1'000'000'000 / m_engine.sampleRate();
    if (m_primed && room >= m_device.bufferFrames() && m_pendingFrom == m_pendingTo &&
        (!now || now - m_lastFeedNs >= lasts))
        m_engine.report(SoundEngine::Report::Underrun);
    m_primed = true;
    m_lastFeedNs = now;
    while (room > 0) {
        if (m_pendingFrom == m_pendingTo) {
            const int n = std::min(room, kMaxFrames);
            m_engine.render(m_mix.data(), n);
            float peak = 0;
            for (int s = 0; s < 2 * n; ++s)
                peak = std::max(peak, std::fabs(m_mix[static_cast<std::size_t>(s)]));
            m_silentFrames = peak < kSilentLevel ? m_silentFrames + n : 0;
            m_pendingFrom = 0;
            m_pendingTo = n;
        }
        const int offered = std::min(room, m_pendingTo - m_pendingFrom);
        const int taken = m_device.write(m_mix.data() + 2 * m_pendingFrom, offered);
        // A negative result counts as nothing taken and ends the loop below.
        m_pendingFrom += std::max(0, taken);
        if (taken < offered) break;  // the device took less than it had room for: later
        room -= taken;
    }
}

void OutputFeeder::restart() {
    m_primed = false;
    m_silentFrames = 0;
}

bool OutputFeeder::quiet() const {
    // At 48000 Hz this takes 4800 silent frames in a row.
    return m_pendingFrom == m_pendingTo &&
           m_silentFrames >= std::int64_t(m_engine.sampleRate()) * kSilenceBeforeSleepMs / 1000 &&
           m_engine.silent();
}

}  // namespace tt

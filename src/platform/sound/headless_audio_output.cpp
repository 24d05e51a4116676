/*
 * Drives the engine from the caller's clock, rendering in blocks and writing them to the WAV file
 * if there is one. Both ways of advancing share one frame count.
 */
#include "platform/sound/headless_audio_output.h"

#include <algorithm>

#include "platform/sound/sound_engine.h"
#include "platform/sound/wav_writer.h"

namespace tt {

HeadlessAudioOutput::HeadlessAudioOutput(SoundEngine& engine, const std::string& wavPath)
    : m_engine(engine), m_buffer(2 * kBlockFrames) {
    if (!wavPath.empty()) m_wav = std::make_unique<WavWriter>(wavPath, engine.sampleRate());
    m_engine.setOutputAvailable(true);
}

HeadlessAudioOutput::~HeadlessAudioOutput() = default;

void HeadlessAudioOutput::advance(int frames) {
    m_engine.waitUntilReady();
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        m_engine.render(m_buffer.data(), n);
        if (m_wav) m_wav->write(m_buffer.data(), n);
        m_frames += static_cast<std::uint64_t>(n);
        frames -= n;
    }
}

void HeadlessAudioOutput::advanceTicks(int ticks, int fps) {
    if (ticks <= 0 || fps <= 0) return;
    m_ticks += static_cast<std::uint64_t>(ticks);
    // Worked out from the total of ticks, so rounding never adds up: at 44100 Hz and 24 fps the
    // first tick renders 1837 frames and the second 1838, reaching 3675.
    const std::uint64_t target =
        m_ticks * static_cast<std::uint64_t>(m_engine.sampleRate()) / static_cast<std::uint64_t>(fps);
    if (target > m_frames) advance(static_cast<int>(target - m_frames));
}

}  // namespace tt

/*
 * Renders the engine's mix on demand into the byte buffer a reader hands over. Each read goes
 * through a float scratch buffer in pieces of at most kScratchFrames, then is copied or converted
 * to 16 bits, so the output format never reaches the engine.
 */
#include "platform/sound/audio_pull_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/sound/sound_engine.h"

namespace tt {

namespace {

constexpr int kScratchFrames = 4096;

}  // namespace

AudioPullDevice::AudioPullDevice(SoundEngine& engine, bool float32)
    : m_engine(engine), m_float(float32), m_scratch(2 * kScratchFrames) {}

qint64 AudioPullDevice::bytesAvailable() const {
    // An endless stream: always a scratch buffer's worth, plus what QIODevice holds.
    return qint64(kScratchFrames) * 2 * (m_float ? 4 : 2) + QIODevice::bytesAvailable();
}

qint64 AudioPullDevice::readData(char* data, qint64 maxSize) {
    // Only whole frames are returned: a float read of 1003 bytes gives 125 frames, 1000 bytes.
    const int frameBytes = m_float ? 8 : 4;
    qint64 frames = maxSize / frameBytes;
    char* out = data;
    while (frames > 0) {
        const int n = static_cast<int>(std::min<qint64>(frames, kScratchFrames));
        m_engine.render(m_scratch.data(), n);
        if (m_float) {
            std::memcpy(out, m_scratch.data(), static_cast<std::size_t>(n) * 8);
        } else {
            for (int s = 0; s < 2 * n; ++s) {
                // Clamped before the cast, since a louder sample would not fit 16 bits.
                auto v = static_cast<std::int16_t>(std::lround(std::clamp(m_scratch[s], -1.0f, 1.0f) * 32767.0f));
                std::memcpy(out + 2 * s, &v, 2);
            }
        }
        out += qint64(n) * frameBytes;
        frames -= n;
    }
    return out - data;
}

}  // namespace tt

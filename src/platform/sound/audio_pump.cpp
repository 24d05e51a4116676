#include "platform/sound/audio_pump.h"

#include <QAudioSink>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/sound/sound_engine.h"

namespace tt {

namespace {

constexpr int kMaxFrames = 4096;

}  // namespace

AudioPump::AudioPump(SoundEngine& engine, QAudioSink& sink, QIODevice& stream, bool float32)
    : m_engine(engine),
      m_sink(sink),
      m_stream(stream),
      m_float(float32),
      m_mix(2 * kMaxFrames),
      m_bytes(static_cast<std::size_t>(kMaxFrames) * 8) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AudioPump::pump);
}

void AudioPump::start(int intervalMs) {
    pump();
    m_timer.start(intervalMs);
}

void AudioPump::pump() {
    const int frameBytes = m_float ? 8 : 4;
    qint64 frames = m_sink.bytesFree() / frameBytes;
    while (frames > 0) {
        const int n = static_cast<int>(std::min<qint64>(frames, kMaxFrames));
        m_engine.render(m_mix.data(), n);
        if (m_float) {
            std::memcpy(m_bytes.data(), m_mix.data(), static_cast<std::size_t>(n) * 8);
        } else {
            for (int s = 0; s < 2 * n; ++s) {
                auto v = static_cast<std::int16_t>(std::lround(std::clamp(m_mix[s], -1.0f, 1.0f) * 32767.0f));
                std::memcpy(m_bytes.data() + 2 * s, &v, 2);
            }
        }
        const qint64 bytes = qint64(n) * frameBytes;
        if (m_stream.write(m_bytes.data(), bytes) < bytes) return;  // took less than it offered: try later
        frames -= n;
    }
}

}  // namespace tt

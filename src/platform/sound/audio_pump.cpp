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

float peakOf(const float* samples, int count) {
    float peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

}  // namespace

AudioPump::AudioPump(SoundEngine& engine, QAudioSink& sink, QIODevice& stream, bool float32,
                     std::atomic<bool>& sleeping)
    : m_engine(engine),
      m_sink(sink),
      m_stream(stream),
      m_float(float32),
      m_sleeping(sleeping),
      m_mix(2 * kMaxFrames),
      m_bytes(static_cast<std::size_t>(kMaxFrames) * 8) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AudioPump::pump);
    m_deepSleep.setSingleShot(true);
    connect(&m_deepSleep, &QTimer::timeout, this, [this] {
        if (!m_sleeping.load()) return;
        m_sink.suspend();
        m_suspended = true;
    });
}

void AudioPump::start(int intervalMs) {
    m_intervalMs = intervalMs;
    pump();
    m_timer.start(intervalMs);
}

void AudioPump::pump() {
    const int frameBytes = m_float ? 8 : 4;
    const qint64 free = m_sink.bytesFree();
    if (m_primed && free >= m_sink.bufferSize() && onStarved) onStarved();
    m_primed = true;
    qint64 frames = free / frameBytes;
    while (frames > 0) {
        const int n = static_cast<int>(std::min<qint64>(frames, kMaxFrames));
        m_engine.render(m_mix.data(), n);
        if (peakOf(m_mix.data(), 2 * n) < kSilentLevel)
            m_silentFrames += n;
        else
            m_silentFrames = 0;
        if (m_float) {
            std::memcpy(m_bytes.data(), m_mix.data(), static_cast<std::size_t>(n) * 8);
        } else {
            for (int s = 0; s < 2 * n; ++s) {
                auto v = static_cast<std::int16_t>(std::lround(std::clamp(m_mix[s], -1.0f, 1.0f) * 32767.0f));
                std::memcpy(m_bytes.data() + 2 * s, &v, 2);
            }
        }
        const qint64 bytes = qint64(n) * frameBytes;
        if (m_stream.write(m_bytes.data(), bytes) < bytes) break;  // took less than it offered: try later
        frames -= n;
    }
    if (m_silentFrames >= std::int64_t(m_engine.sampleRate()) * kSilenceBeforeSleepMs / 1000 &&
        m_engine.silent())
        sleep();
}

void AudioPump::sleep() {
    // Said before the last look at the queue: a command queued after that look sees the flag and
    // posts a wake; one queued before it keeps the pump awake.
    m_sleeping.store(true);
    if (m_engine.commandsPending()) {
        m_sleeping.store(false);
        return;
    }
    m_timer.stop();
    m_deepSleep.start(kSuspendAfterMs);
    m_sleeps.fetch_add(1, std::memory_order_relaxed);
}

void AudioPump::wake() {
    m_sleeping.store(false);
    m_silentFrames = 0;
    m_primed = false;
    m_deepSleep.stop();
    if (m_suspended) {
        m_sink.resume();
        m_suspended = false;
    }
    pump();
    if (!m_timer.isActive()) m_timer.start(m_intervalMs);
}

}  // namespace tt

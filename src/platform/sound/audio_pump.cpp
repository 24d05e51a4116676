/*
 * Feeds the sink on a timer until the mix falls quiet, then stops the timer until wake() is
 * called. Each pump() lets the feeder fill the sink through SinkDevice, which counts in frames
 * where the sink counts in bytes, and then asks whether it may sleep. The sleeping flag and the
 * engine's command queue together decide that, so the order in which they are touched matters.
 */
#include "platform/sound/audio_pump.h"

#include <QAudioSink>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/sound_engine.h"

namespace tt {

AudioPump::SinkDevice::SinkDevice(QAudioSink& sink, QIODevice& stream, bool float32)
    : m_sink(sink), m_stream(stream), m_frameBytes(float32 ? 8 : 4) {}

int AudioPump::SinkDevice::bufferFrames() const {
    return static_cast<int>(m_sink.bufferSize() / m_frameBytes);
}

int AudioPump::SinkDevice::freeFrames() { return static_cast<int>(m_sink.bytesFree() / m_frameBytes); }

int AudioPump::SinkDevice::write(const float* stereo, int frames) {
    // m_bytes has room for kMaxFrames frames and no more; the caller learns from the result that
    // fewer were taken.
    frames = std::min(frames, OutputFeeder::kMaxFrames);
    if (m_frameBytes == 8) {
        std::memcpy(m_bytes.data(), stereo, static_cast<std::size_t>(frames) * 8);
    } else {
        for (int s = 0; s < 2 * frames; ++s) {
            const auto v =
                static_cast<std::int16_t>(std::lround(std::clamp(stereo[s], -1.0f, 1.0f) * 32767.0f));
            std::memcpy(m_bytes.data() + 2 * s, &v, 2);
        }
    }
    const qint64 written = m_stream.write(m_bytes.data(), qint64(frames) * m_frameBytes);
    // A failed write gives a negative count, which is reported as no frames taken.
    return written > 0 ? static_cast<int>(written / m_frameBytes) : 0;
}

AudioPump::AudioPump(SoundEngine& engine, QAudioSink& sink, QIODevice& stream, bool float32,
                     std::atomic<bool>& sleeping)
    : m_engine(engine), m_device(sink, stream, float32), m_feeder(engine, m_device), m_sleeping(sleeping) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AudioPump::pump);
}

void AudioPump::start(int intervalMs) {
    m_intervalMs = intervalMs;
    // Feeds at once, so that the sink need not wait out the first interval.
    pump();
    m_timer.start(intervalMs);
}

void AudioPump::pump() {
    m_feeder.feed();
    if (m_feeder.quiet()) sleep();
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
    m_sleeps.fetch_add(1, std::memory_order_relaxed);
}

void AudioPump::wake() {
    // Cleared before pumping, because pump() may go back to sleep and set it again.
    m_sleeping.store(false);
    m_feeder.restart();
    pump();
    if (!m_timer.isActive()) m_timer.start(m_intervalMs);
}

}  // namespace tt

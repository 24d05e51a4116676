#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/sound/audio_device.h"
#include "platform/sound/output_feeder.h"

class QAudioSink;
class QIODevice;

namespace tt {

class SoundEngine;

// Keeps an audio sink's buffer full: every couple of milliseconds it feeds the sink from the
// engine's mix (32-bit float or 16-bit integer stereo) through an OutputFeeder. Lives and runs on
// the audio thread. The sink never waits on it and it never waits on the sink, so a play reaches
// the speaker one small buffer after it is rendered.
//
// Silence costs nothing: once the feeder finds the mix quiet and no command queued, the pump
// stops its timer and sets the shared sleeping flag; whoever queues a command and finds the flag
// set (exchanging it for false) posts wake() to the audio thread, which feeds at once into the
// emptied buffer. The sink stays open and running while the pump sleeps: it plays silence.
class AudioPump : public QObject {
public:
    // sleeping: the flag that says the pump sleeps, shared with whoever posts its wakes.
    AudioPump(SoundEngine& engine, QAudioSink& sink, QIODevice& stream, bool float32,
              std::atomic<bool>& sleeping);

    void start(int intervalMs);
    void pump();
    void wake();  // audio thread

    bool sleeping() const { return m_sleeping.load(); }
    std::uint64_t sleeps() const { return m_sleeps.load(std::memory_order_relaxed); }

private:
    // The sink as a device of frames; converts the mix to the sink's format.
    class SinkDevice : public AudioDevice {
    public:
        SinkDevice(QAudioSink& sink, QIODevice& stream, bool float32);
        int bufferFrames() const override;
        int freeFrames() override;
        int write(const float* stereo, int frames) override;

    private:
        QAudioSink& m_sink;
        QIODevice& m_stream;
        int m_frameBytes;
        std::array<char, OutputFeeder::kMaxFrames * 8> m_bytes{};
    };

    void sleep();

    SoundEngine& m_engine;
    SinkDevice m_device;
    OutputFeeder m_feeder;
    QTimer m_timer;
    int m_intervalMs = 2;
    std::atomic<bool>& m_sleeping;
    std::atomic<std::uint64_t> m_sleeps{0};
};

}  // namespace tt

#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class QAudioSink;
class QIODevice;

namespace tt {

class SoundEngine;

// Keeps an audio sink's buffer full: every couple of milliseconds it renders as many frames of the
// engine's mix as the sink has room for and writes them (32-bit float or 16-bit integer stereo).
// Lives and runs on the audio thread. The sink never waits on it and it never waits on the sink, so
// a play reaches the speaker one small buffer after it is rendered.
//
// Silence costs nothing: once the mix has been silent for kSilenceBeforeSleepMs with nothing
// sounding and no command queued, the pump stops its timer and sets the shared sleeping flag;
// whoever queues a command and finds the flag set (exchanging it for false) posts wake() to the
// audio thread, which pumps at once into the emptied buffer. After kSuspendAfterMs asleep the sink
// is suspended too (the sound server then leaves the process alone entirely); a wake from there
// resumes it, which takes the server a few milliseconds longer.
class AudioPump : public QObject {
public:
    // sleeping: the flag that says the pump sleeps, shared with whoever posts its wakes (it
    // outlives pumps that replace one another).
    AudioPump(SoundEngine& engine, QAudioSink& sink, QIODevice& stream, bool float32,
              std::atomic<bool>& sleeping);

    // Called on the audio thread when the device was found run dry: everything written had been
    // played before the next top-up.
    std::function<void()> onStarved;

    void start(int intervalMs);
    void pump();

    void wake();  // audio thread
    bool sleeping() const { return m_sleeping.load(); }
    std::uint64_t sleeps() const { return m_sleeps.load(std::memory_order_relaxed); }

    static constexpr int kSilenceBeforeSleepMs = 100;
    static constexpr int kSuspendAfterMs = 10'000;
    static constexpr float kSilentLevel = 1e-5f;  // -100 dB: below any 16-bit sample

private:
    void sleep();

    SoundEngine& m_engine;
    QAudioSink& m_sink;
    QIODevice& m_stream;
    bool m_float;
    QTimer m_timer;
    QTimer m_deepSleep;
    int m_intervalMs = 2;
    std::int64_t m_silentFrames = 0;
    bool m_suspended = false;
    bool m_primed = false;  // written to since the start or the last wake
    std::atomic<bool>& m_sleeping;
    std::atomic<std::uint64_t> m_sleeps{0};
    std::vector<float> m_mix;
    std::vector<char> m_bytes;
};

}  // namespace tt

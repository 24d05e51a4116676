#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/sound/sound_engine.h"

class QAudioSink;

namespace tt {

class AudioPump;

// Plays the engine's mix on an audio device, on a thread of its own that keeps the device's small
// buffer full. With no device, or one that refuses the format, the app runs silent and the log gets
// one line.
//
// The device is opened once, with the buffer asked for, and runs until the output is destroyed:
// nothing closes, re-opens or resizes it while the app runs (re-opening one under a sound server
// that renders ahead silences the output for up to two seconds, and the sounds asked meanwhile
// then come out together). When the device runs dry (an underrun) or stalls, the engine keeps the
// mix to the clock (see SoundEngine) and the log is told; the buffer stays as it is. A larger
// buffer is asked for at start (TT_AUDIO_BUFFER_MS in the app) where a machine needs one.
//
// The audio thread asks for real-time scheduling, else a higher priority, where the system allows
// it, and gives the same to the sound server's client thread that carries its writes to the
// server; the log says what they got. After start nothing on the audio thread allocates, locks, logs or
// touches files in this code or the engine's: what it has to say goes to the app thread through a
// lock-free queue and is logged there (the sound server's client library takes its own lock in each
// write to the sink).
class QtAudioOutput {
public:
    // device: the system's default output when not given.
    QtAudioOutput(SoundEngine& engine, SoundEngine::Log log, double bufferMs = kBufferMs,
                  std::optional<QAudioDevice> device = std::nullopt);
    ~QtAudioOutput();

    static constexpr double kBufferMs = 8;  // asked of the device: its whole latency, with the server's
    static constexpr int kPumpMs = 2;       // how often the buffer is topped up (at most)

    bool playing() const { return m_sink != nullptr; }
    double bufferMilliseconds() const { return m_bufferMs; }  // as the device granted it; fixed
    std::uint64_t underruns() const { return m_engine.counts().underruns; }  // any thread
    bool asleep() const { return m_sleeping.load(); }  // the output sleeps through silence (see AudioPump)

private:
    bool startOnAudioThread(double bufferMs);
    void stopOnAudioThread();
    void raisePriority();
    void raiseClientThreads();
    void fail(const std::string& why);
    void log(const std::string& line);  // at start, from the audio thread: delivered on the app thread

    SoundEngine& m_engine;
    SoundEngine::Log m_log;
    QThread m_thread;
    QObject m_appSide;                     // lives on the app thread: receives the start's log lines
    std::unique_ptr<QObject> m_audioSide;  // lives on the audio thread
    QAudioDevice m_device;
    QAudioFormat m_format;
    QAudioSink* m_sink = nullptr;  // owned by m_audioSide
    AudioPump* m_pump = nullptr;   // owned by m_audioSide
    double m_bufferMs = 0;
    std::atomic<bool> m_sleeping{false};  // the pump's: set while it sleeps
};

}  // namespace tt

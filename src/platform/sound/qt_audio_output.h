#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QThread>
#include <QTimer>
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
// The audio thread asks for real-time scheduling, else a higher priority, where the system allows
// it. When the device runs dry (an underrun) the buffer doubles, up to kMaxBufferMs; after
// kShrinkAfterMs without one it halves again, down to the size first asked for. The log gets a
// line for each change and for the priority the thread got.
class QtAudioOutput {
public:
    // device: the system's default output when not given.
    QtAudioOutput(SoundEngine& engine, SoundEngine::Log log, double bufferMs = kBufferMs,
                  std::optional<QAudioDevice> device = std::nullopt);
    ~QtAudioOutput();

    static constexpr double kBufferMs = 8;  // asked of the device: its whole latency, with the server's
    static constexpr int kPumpMs = 2;       // how often the buffer is topped up (at most)
    static constexpr double kMaxBufferMs = 64;
    static constexpr int kShrinkAfterMs = 30'000;

    bool playing() const { return m_sink != nullptr; }
    double bufferMilliseconds() const { return m_bufferMs.load(); }  // as the device granted it
    std::uint64_t underruns() const { return m_underruns.load(); }   // any thread
    bool asleep() const { return m_sleeping.load(); }  // the output sleeps through silence (see AudioPump)

private:
    bool startOnAudioThread(double bufferMs);
    void stopOnAudioThread();
    void resizeOnAudioThread(double bufferMs, const std::string& why);
    void raisePriority();
    void onStarved();
    void fail(const std::string& why);
    void log(const std::string& line);  // any thread: delivered on the app thread

    SoundEngine& m_engine;
    SoundEngine::Log m_log;
    QThread m_thread;
    QObject m_appSide;                     // lives on the app thread: receives failures for the log
    std::unique_ptr<QObject> m_audioSide;  // lives on the audio thread
    QAudioDevice m_device;
    QAudioFormat m_format;
    double m_askedMs = kBufferMs;
    QAudioSink* m_sink = nullptr;  // owned by m_audioSide
    AudioPump* m_pump = nullptr;   // owned by m_audioSide
    QTimer* m_shrink = nullptr;    // owned by m_audioSide
    std::atomic<double> m_bufferMs{0};
    std::atomic<std::uint64_t> m_underruns{0};
    std::atomic<bool> m_sleeping{false};  // the pump's: set while it sleeps
};

}  // namespace tt

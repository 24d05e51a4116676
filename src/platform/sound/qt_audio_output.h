#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QThread>
#include <memory>
#include <optional>

#include "platform/sound/sound_engine.h"

class QAudioSink;

namespace tt {

class AudioPump;

// Plays the engine's mix on an audio device, on a thread of its own that keeps the device's small
// buffer full. With no device, or one that refuses the format, the app runs silent and the log gets
// one line.
class QtAudioOutput {
public:
    // device: the system's default output when not given.
    QtAudioOutput(SoundEngine& engine, SoundEngine::Log log, int bufferMs = kBufferMs,
                  std::optional<QAudioDevice> device = std::nullopt);
    ~QtAudioOutput();

    static constexpr int kBufferMs = 8;  // asked of the device: its whole latency, with the server's
    static constexpr int kPumpMs = 2;    // how often the buffer is topped up

    bool playing() const { return m_sink != nullptr; }
    double bufferMilliseconds() const { return m_bufferMs; }  // as the device granted it

private:
    void startOnAudioThread(const QAudioDevice& device, int bufferMs);
    void stopOnAudioThread();
    void fail(const std::string& why);

    SoundEngine& m_engine;
    SoundEngine::Log m_log;
    QThread m_thread;
    QObject m_appSide;                     // lives on the app thread: receives failures for the log
    std::unique_ptr<QObject> m_audioSide;  // lives on the audio thread
    QAudioSink* m_sink = nullptr;          // owned by m_audioSide
    AudioPump* m_pump = nullptr;           // owned by m_audioSide
    double m_bufferMs = 0;
};

}  // namespace tt

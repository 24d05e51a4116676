#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QThread>

#include <memory>
#include <optional>

#include "platform/sound/sound_engine.h"

class QAudioSink;

namespace tt {

class AudioPullDevice;

// Plays the engine's mix on an audio device through a sink that pulls from the mix on a thread of
// its own. With no device, or one that refuses the format, the app runs silent and the log gets
// one line.
class QtAudioOutput {
public:
    // device: the system's default output when not given.
    QtAudioOutput(SoundEngine& engine, SoundEngine::Log log, int bufferMs = 10,
                  std::optional<QAudioDevice> device = std::nullopt);
    ~QtAudioOutput();

    bool playing() const { return m_sink != nullptr; }
    double bufferMilliseconds() const { return m_bufferMs; }  // as the device granted it

private:
    void startOnAudioThread(const QAudioDevice& device, int bufferMs);
    void stopOnAudioThread();
    void fail(const std::string& why);

    SoundEngine& m_engine;
    SoundEngine::Log m_log;
    QThread m_thread;
    QObject m_appSide;                // lives on the app thread: receives failures for the log
    std::unique_ptr<QObject> m_audioSide;  // lives on the audio thread
    QAudioSink* m_sink = nullptr;     // owned by m_audioSide
    AudioPullDevice* m_device = nullptr;
    double m_bufferMs = 0;
};

}  // namespace tt

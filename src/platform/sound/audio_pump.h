#pragma once

#include <QObject>
#include <QTimer>
#include <vector>

class QAudioSink;
class QIODevice;

namespace tt {

class SoundEngine;

// Keeps an audio sink's buffer full: every couple of milliseconds it renders as many frames of the
// engine's mix as the sink has room for and writes them (32-bit float or 16-bit integer stereo).
// Lives and runs on the audio thread. The sink never waits on it and it never waits on the sink, so
// a play reaches the speaker one small buffer after it is rendered.
class AudioPump : public QObject {
public:
    AudioPump(SoundEngine& engine, QAudioSink& sink, QIODevice& stream, bool float32);

    void start(int intervalMs);
    void pump();

private:
    SoundEngine& m_engine;
    QAudioSink& m_sink;
    QIODevice& m_stream;
    bool m_float;
    QTimer m_timer;
    std::vector<float> m_mix;
    std::vector<char> m_bytes;
};

}  // namespace tt

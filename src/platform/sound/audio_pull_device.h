#pragma once

#include <QIODevice>

#include <vector>

namespace tt {

class SoundEngine;

// The stream an audio sink pulls: every read renders that many frames of the engine's mix, as
// 32-bit float or 16-bit integer stereo. Reads run on the sink's thread.
class AudioPullDevice : public QIODevice {
public:
    AudioPullDevice(SoundEngine& engine, bool float32);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundEngine& m_engine;
    bool m_float;
    std::vector<float> m_scratch;
};

}  // namespace tt

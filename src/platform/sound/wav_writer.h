#pragma once

#include <string>

typedef struct sf_private_tag SNDFILE;

namespace tt {

// Writes interleaved stereo float frames to a 16-bit WAV file. The header is kept up to date
// after every write, so the file is whole even if the process ends without closing it.
class WavWriter {
public:
    WavWriter(const std::string& path, int rate);  // throws SoundError when the file cannot be created
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void write(const float* stereo, int frames);
    long long frames() const { return m_frames; }

private:
    SNDFILE* m_file = nullptr;
    long long m_frames = 0;
};

}  // namespace tt

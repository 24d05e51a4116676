#pragma once

#include <string>
#include <vector>

namespace tt {

// A recorded sound (WAV, OGG, FLAC, anything libsndfile reads), decoded whole into memory.
class SampleFile {
public:
    // Throws SoundError naming the file when it cannot be read.
    static SampleFile load(const std::string& path);

    int rate() const { return m_rate; }
    std::size_t frames() const { return m_stereo.size() / 2; }
    const std::vector<float>& stereo() const { return m_stereo; }  // interleaved left, right
    // The same sound at another rate (linear interpolation).
    std::vector<float> resampled(int rate) const;

private:
    int m_rate = 0;
    std::vector<float> m_stereo;
};

}  // namespace tt

/*
 * Decodes an audio file into interleaved stereo floats and converts them to another rate. load
 * checks the header before it allocates, so a bad rate, channel count or length throws first. The
 * object keeps the file's own rate, and resampled returns a new vector, leaving the stored samples
 * as they are.
 */
#include "platform/sound/sample_file.h"

#include <sndfile.h>

#include <cmath>
#include <memory>

#include "platform/sound/sound_error.h"

namespace tt {

namespace {

// Counted in frames, so a 96 kHz file reaches the limit after one minute.
constexpr sf_count_t kMaxFrames = 48000 * 120;  // two minutes; anything longer is not a sound effect

}  // namespace

SampleFile SampleFile::load(const std::string& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    if (!file) throw SoundError(path + ": cannot read sample: " + sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 8000 || info.samplerate > 192000)
        throw SoundError(path + ": unsupported sample layout");
    if (info.frames <= 0 || info.frames > kMaxFrames)
        throw SoundError(path + ": sample is empty or too long");

    std::vector<float> raw(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_float(file.get(), raw.data(), info.frames);
    if (got <= 0) throw SoundError(path + ": cannot decode sample");

    SampleFile s;
    s.m_rate = info.samplerate;
    // Sized by what was decoded, which can be less than the header promised.
    s.m_stereo.resize(static_cast<std::size_t>(got) * 2);
    for (sf_count_t f = 0; f < got; ++f) {
        const float* in = &raw[static_cast<std::size_t>(f * info.channels)];
        float l = in[0];
        // Mono goes to both sides; channels past the second are dropped.
        float r = info.channels > 1 ? in[1] : in[0];
        s.m_stereo[2 * f] = std::isfinite(l) ? l : 0.0f;
        s.m_stereo[2 * f + 1] = std::isfinite(r) ? r : 0.0f;
    }
    return s;
}

std::vector<float> SampleFile::resampled(int rate) const {
    if (rate == m_rate || m_stereo.empty()) return m_stereo;
    const std::size_t inFrames = frames();
    const double step = static_cast<double>(m_rate) / rate;
    // The last output may not pass the last input frame: 4 frames taken from 24000 to 48000 Hz
    // have step 0.5, so floor(3 / 0.5) + 1 = 7. An empty sound has to return earlier, as inFrames
    // - 1 would wrap.
    const auto outFrames = static_cast<std::size_t>(std::floor((inFrames - 1) / step)) + 1;
    std::vector<float> out(outFrames * 2);
    for (std::size_t f = 0; f < outFrames; ++f) {
        double pos = f * step;
        auto i = static_cast<std::size_t>(pos);
        double t = pos - i;
        std::size_t j = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < 2; ++c)
            out[2 * f + c] = static_cast<float>(m_stereo[2 * i + c] * (1 - t) + m_stereo[2 * j + c] * t);
    }
    return out;
}

}  // namespace tt

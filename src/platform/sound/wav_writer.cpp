/*
 * Streams stereo float frames through libsndfile into a WAV file and counts the frames reported as
 * written.
 */
#include "platform/sound/wav_writer.h"

#include <sndfile.h>

#include "platform/sound/sound_error.h"

namespace tt {

WavWriter::WavWriter(const std::string& path, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    m_file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!m_file) throw SoundError(path + ": cannot write audio: " + sf_strerror(nullptr));
    sf_command(m_file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    // Clamps samples beyond full scale, which could otherwise wrap around in the conversion to 16
    // bits.
    sf_command(m_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() { sf_close(m_file); }

void WavWriter::write(const float* stereo, int frames) {
    m_frames += sf_writef_float(m_file, stereo, frames);
}

}  // namespace tt

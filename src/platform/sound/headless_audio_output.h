#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tt {

class SoundEngine;
class WavWriter;

// Renders the mix only when asked, as a clock that the caller drives; optionally into a WAV file.
// Runs on the calling thread, which is then the engine's audio thread.
class HeadlessAudioOutput {
public:
    // wavPath empty: the mix is rendered and dropped. Throws SoundError when the file cannot be created.
    explicit HeadlessAudioOutput(SoundEngine& engine, const std::string& wavPath = {});
    ~HeadlessAudioOutput();

    void advance(int frames);
    // Advances to the end of timeline frame `ticks` at `fps` frames per second, whole samples, no drift.
    void advanceTicks(int ticks, int fps = 24);
    std::uint64_t frames() const { return m_frames; }
    const std::vector<float>& lastBlock() const {
        return m_buffer;
    }  // what the last advance rendered, up to one block

    static constexpr int kBlockFrames = 1024;

private:
    SoundEngine& m_engine;
    std::unique_ptr<WavWriter> m_wav;
    std::vector<float> m_buffer;
    std::uint64_t m_frames = 0;
    std::uint64_t m_ticks = 0;
};

}  // namespace tt

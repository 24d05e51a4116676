#pragma once

#include <array>

namespace tt {

// The master limiter at the end of the mix: no sample leaves it above kCeiling, and sound below the
// ceiling leaves it untouched (only delayed by kLookahead frames). It looks ahead by that many
// frames so that the gain is already down when a peak arrives (a linear ramp over the lookahead),
// holds it while the peak lasts and lets it back up slowly (kReleaseMs), so a loud chord is turned
// down steadily instead of pumping with every peak. Both channels share one gain, which keeps the
// picture of the mix in place. Allocates nothing; audio thread only.
class Limiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS: 29,200 in 16 bits
    static constexpr int kLookahead = 64;      // frames (1.3 ms at 48 kHz)
    static constexpr double kReleaseMs = 150;

    explicit Limiter(int sampleRate);

    void process(float* stereo, int frames);                               // in place, interleaved stereo
    float gain() const { return static_cast<float>(m_sum / kLookahead); }  // applied to the last frame

private:
    static constexpr unsigned kWindow = 128;  // >= kLookahead + 1, a power of two

    float m_releaseStep;                          // of the way back to the held gain, per frame
    std::array<float, 2 * kLookahead> m_delay{};  // interleaved stereo, the frames not yet let out
    std::array<float, kLookahead> m_box{};        // the last gains of the ramp
    double m_sum = kLookahead;                    // of m_box
    std::array<float, kWindow> m_minGain{};       // a rising queue of the gains the window needs
    std::array<long long, kWindow> m_minAt{};     // and the frames they were needed at
    unsigned m_minHead = 0, m_minTail = 0;        // counts, wrapping; taken modulo kWindow
    float m_released = 1;
    long long m_frame = 0;
};

}  // namespace tt

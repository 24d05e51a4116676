#include "platform/sound/limiter.h"

#include <algorithm>
#include <cmath>

namespace tt {

Limiter::Limiter(int sampleRate)
    : m_releaseStep(static_cast<float>(1.0 - std::exp(-1000.0 / (kReleaseMs * sampleRate)))) {
    m_box.fill(1.0f);
}

void Limiter::process(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f, ++m_frame) {
        float* frame = stereo + 2 * f;
        // (1) the gain this frame needs to stay under the ceiling
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        // (2) the least gain needed over the frames of the lookahead and this one: a queue of gains
        // rising from its head, each with the frame that needs it
        while (m_minTail != m_minHead && m_minGain[(m_minTail - 1) & (kWindow - 1)] >= need) --m_minTail;
        m_minGain[m_minTail & (kWindow - 1)] = need;
        m_minAt[m_minTail & (kWindow - 1)] = m_frame;
        ++m_minTail;
        while (m_minAt[m_minHead & (kWindow - 1)] < m_frame - kLookahead) ++m_minHead;
        const float held = m_minGain[m_minHead & (kWindow - 1)];
        // (3) down at once, back up slowly; never above what is held
        m_released = held < m_released ? held : m_released + (held - m_released) * m_releaseStep;
        // (4) a ramp over the lookahead: the mean of the last gains. Every one of them is at most what
        // the frame leaving now needs (it was within their windows), so their mean is too.
        const std::size_t slot = static_cast<std::size_t>(m_frame % kLookahead);
        m_sum += m_released - m_box[slot];
        m_box[slot] = m_released;
        const float gain = static_cast<float>(m_sum / kLookahead);
        // (5) the frame that entered kLookahead frames ago leaves
        const float left = m_delay[2 * slot], right = m_delay[2 * slot + 1];
        m_delay[2 * slot] = frame[0];
        m_delay[2 * slot + 1] = frame[1];
        frame[0] = std::clamp(left * gain, -kCeiling, kCeiling);
        frame[1] = std::clamp(right * gain, -kCeiling, kCeiling);
    }
}

}  // namespace tt

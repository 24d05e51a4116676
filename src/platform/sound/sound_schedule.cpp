/*
 * Turns a sound of the bank into what the mixer plays at one rate: a sample is resampled and
 * returned with its gain, while a score becomes a sorted list of note events.
 */
#include "platform/sound/sound_schedule.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/synthesizer.h"

namespace tt {

SoundSchedule SoundSchedule::of(const SoundBank::Sound& sound, const Synthesizer& synth, int rate) {
    SoundSchedule s;
    if (sound.sample) {
        s.sample = sound.sample->resampled(rate);
        s.gain = sound.gain;
        return s;
    }
    const double framesPerBeat = 60.0 / sound.score.tempo * rate;
    for (std::size_t p = 0; p < sound.score.parts.size(); ++p) {
        const auto& part = sound.score.parts[p];
        s.parts.push_back({synth.poolOf(part.instrument), part.volume, part.pan});
        for (const auto& n : part.notes) {
            // At tempo 120 and 48000 Hz a beat is 24000 frames, so a note at beat 1.5 starts at
            // frame 36000.
            auto on = static_cast<std::uint32_t>(std::llround(n.start * framesPerBeat));
            auto off = static_cast<std::uint32_t>(std::llround((n.start + n.length) * framesPerBeat));
            // A note rounded to no length would have its off sorted before its on, and nothing
            // would end it.
            off = std::max(off, on + 1);
            s.events.push_back({on, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(n.key),
                                static_cast<std::uint8_t>(n.velocity)});
            s.events.push_back({off, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(n.key), 0});
        }
    }
    std::stable_sort(s.events.begin(), s.events.end(), [](const Event& a, const Event& b) {
        if (a.frame != b.frame) return a.frame < b.frame;
        // When a key repeats without a gap, the old note ends before the new one starts.
        return (a.velocity == 0) > (b.velocity == 0);
    });
    return s;
}

}  // namespace tt

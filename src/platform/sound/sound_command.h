#pragma once

#include <cstdint>

namespace tt {

// What the app thread asks of the mixer.
struct SoundCommand {
    enum class Kind : std::uint8_t {
        Play,        // start `sound` now
        PlayAt,      // start `sound` when the engine's clock reaches `at`
        StopAll,     // silence everything, and drop what was asked ahead
        CancelAhead  // drop what was asked ahead and has not begun
    };
    Kind kind = Kind::Play;
    std::uint32_t sound = 0;   // index in the bank, for Play and PlayAt
    std::int64_t askedNs = 0;  // on the engine's clock, when it has one
    std::int64_t at = 0;       // PlayAt: frames on the engine's clock (SoundEngine::clockFrames)
};

}  // namespace tt

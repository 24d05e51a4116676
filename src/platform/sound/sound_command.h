#pragma once

#include <cstdint>

namespace tt {

// What the app thread asks of the mixer.
struct SoundCommand {
    enum class Kind : std::uint8_t { Play, StopAll };
    Kind kind = Kind::Play;
    std::uint32_t sound = 0;   // index in the bank, for Play
    std::int64_t askedNs = 0;  // on the engine's clock, when it has one
};

}  // namespace tt

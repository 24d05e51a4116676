// Any text read as a sound bank gives a bank or a SoundError, never a crash; a bank that loads
// answers for each of its sounds and lists its instruments.
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <string>

#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A sample names a file next to the bank only, and only a regular file is read; nothing may
    // wait for input all the same.
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const tt::SoundBank bank = tt::SoundBank::parse(text, "/nonexistent-fuzz-dir/bank.yaml");
        for (const auto& sound : bank.sounds()) {
            if (!bank.has(sound.name)) __builtin_trap();
            if (!sound.sample && sound.score.seconds() < 0) __builtin_trap();
        }
        (void)bank.instruments();
    } catch (const tt::SoundError&) {
    }
    return 0;
}

#pragma once

#include <string>
#include <vector>

#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_engine.h"

namespace tt::test {

// The SoundFont the build ships.
std::string soundFontPath();

// An engine on a bank given as YAML text, its instruments decoded; log lines go to `log`.
std::unique_ptr<SoundEngine> makeEngine(const std::string& yaml, std::vector<std::string>* log = nullptr);

// Renders `frames` frames of the engine's mix (interleaved stereo).
std::vector<float> render(SoundEngine& engine, int frames);

float peak(const std::vector<float>& stereo, std::size_t fromFrame = 0, std::size_t toFrame = SIZE_MAX);
double rms(const std::vector<float>& stereo, std::size_t fromFrame = 0, std::size_t toFrame = SIZE_MAX);
// The fundamental of the left channel over the frames given, by autocorrelation; 0 if none.
double fundamentalHz(const std::vector<float>& stereo, int rate, std::size_t fromFrame, std::size_t frames);

}  // namespace tt::test

#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/sound/instrument.h"

namespace tt {

// The keys each instrument of a bank plays.
using InstrumentKeys = std::map<std::pair<int, int>, std::set<int>>;  // (bank, program) -> keys

// Writes, from a SoundFont (SF2, or SF3 with Ogg Vorbis samples), one that holds only the presets
// of keys and, of each, only the zones that cover a key it plays, with their samples decoded to
// 16-bit PCM: a font the synthesizer reads without decoding anything. The zones kept are as they
// were (generators, modulators, loops), so that every key of keys sounds as it does from the
// source. False, with why, when the source cannot be read, lacks a preset, or a sample does not
// decode.
bool trimSoundFont(const std::string& source, const InstrumentKeys& keys, const std::string& target,
                   std::string& why);

}  // namespace tt

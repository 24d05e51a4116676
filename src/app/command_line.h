#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace tt {

struct AppOptions {
    bool drive = false;
    bool simulatedAds = true;  // --ads=simulated (default) or none
    int adLoadTicks = -1;      // -1: the mode's default (0 when driven)
    int interstitialIntervalSeconds = 0;    // the simulated network's frequency cap; 0: none
    std::optional<std::uint64_t> gateSeed;  // none: the gate's numbers are seeded afresh each run
    std::string audioOut;
    bool fullscreen = false;
    bool offscreen = false;
    bool help = false;     // --help: print usageText() and leave
    bool version = false;  // --version: print versionText() and leave
    Settings settings;     // build defaults, then the flags
};

// Reads the flags (the arguments after the program name). On a bad flag or argument: nullopt,
// and error says why in one line.
std::optional<AppOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();    // "Usage: tunetoy [options]" and one line per option
std::string versionText();  // "tunetoy 1.2.3"

}  // namespace tt

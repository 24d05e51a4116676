#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace tt {

struct AppOptions {
    bool drive = false;
    bool simulatedAds = true;  // --ads=simulated (default) or none
    int adLoadTicks = -1;      // -1: the mode's default (0 when driven)
    std::string audioOut;
    bool fullscreen = false;
    bool offscreen = false;
    bool help = false;
    Settings settings;  // build defaults, then the flags
};

// Reads the flags (arguments after the program name). On a bad flag: nullopt and error says why.
std::optional<AppOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();

}  // namespace tt

#pragma once

#include <string>

#include "app/command_line.h"
#include "platform/host_port.h"
#include "platform/sound_port.h"

namespace tt {
class App;
}

namespace tt::bench {

// The options of `tunetoy --drive` (time passes only by ticks), and the build's defaults of a plain run.
AppOptions drivenOptions();
AppOptions defaultOptions();

// Loads the build's content into app; false, with the loader's messages on standard error, if it fails.
bool loadContent(App& app);

// CPU time the whole process has used (user and system, every thread), in seconds.
double cpuSeconds();

// Runs the Qt event loop for ms milliseconds.
void runEventLoop(int ms);

// Ports that do nothing, for benchmarks of the display alone: every sound exists and stays silent.
struct QuietSound : SoundPort {
    void play(const std::string&) override {}
    void stopAll() override {}
    bool has(const std::string&) const override { return true; }
};

struct QuietHost : HostPort {
    void openUrl(const std::string&) override {}
    void quit() override {}
    void log(const std::string&) override {}
};

}  // namespace tt::bench

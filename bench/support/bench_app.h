#pragma once

#include "app/command_line.h"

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

}  // namespace tt::bench

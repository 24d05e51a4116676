#pragma once

#include <string>
#include <vector>

namespace tt {

// Collects the synthesizer library's warnings and errors, from whatever thread writes them, so
// that the app thread can pass them to its own log. Informational messages are dropped.
class FluidLog {
public:
    static void install();
    static std::vector<std::string> take();  // what has been collected since; never waits
};

}  // namespace tt

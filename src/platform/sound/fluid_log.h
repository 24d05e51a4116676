#pragma once

#include <string>
#include <vector>

namespace tt {

// Collects the synthesizer library's warnings and errors, from whatever thread writes them (the
// audio thread among them), so that the app thread can pass them to its own log. Writing one
// neither locks nor allocates: a message goes into one of a few fixed slots, cut to their length,
// or is counted as lost when they are all taken. Informational messages are dropped.
class FluidLog {
public:
    static void install();
    static std::vector<std::string> take();  // app thread: what has been collected since; never waits

    static constexpr int kSlots = 32;
    static constexpr int kLength = 200;  // bytes kept of a message
};

}  // namespace tt

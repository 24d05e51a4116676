#pragma once

#include <stdexcept>
#include <string>

namespace tt {

// A fault in the sound bank or a sample file; the message names the file, the line and the fault.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tt

#pragma once

#include <cstdint>

namespace tt {

// What the process holds now: its resident set, and the bytes its heap has handed out and not
// yet taken back (under the address sanitizer, the sanitizer's own count). 0 where unknown.
struct ProcessMemory {
    std::int64_t residentBytes = 0;
    std::int64_t heapBytes = 0;
};

ProcessMemory processMemory();

}  // namespace tt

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

// Blocks of a quarter megabyte or more (the renderer's pictures) each get a mapping of their own
// and go back to the system when freed, instead of staying in the heap for blocks that may never
// come: pictures come and go in megabytes as screens change. Once per process; harmless again.
void returnLargeBlocksWhenFreed();

}  // namespace tt

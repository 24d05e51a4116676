#include "app/process_memory.h"

#include <unistd.h>
#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define TT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TT_ASAN 1
#endif
#endif

#if defined(TT_ASAN)
// From the sanitizer's run-time library (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tt {

ProcessMemory processMemory() {
    ProcessMemory m;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long long size = 0, resident = 0;
        if (std::fscanf(f, "%lld %lld", &size, &resident) == 2)
            m.residentBytes = resident * sysconf(_SC_PAGESIZE);
        std::fclose(f);
    }
#if defined(TT_ASAN)
    m.heapBytes = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    m.heapBytes = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
    return m;
}

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__) && !defined(TT_ASAN)
    // A fixed threshold also stops glibc from raising it after each large block it frees.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace tt

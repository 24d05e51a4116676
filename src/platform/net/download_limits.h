#pragma once

#include <cstdint>

namespace tt {

// What one download may cost. A download past any limit ends with an error.
struct DownloadLimits {
    std::int64_t maxTextBytes = 64 * 1024;
    std::int64_t maxImageBytes = 4 * 1024 * 1024;
    int maxImageSide = 4096;  // pixels, width and height each
    int timeoutMs = 20000;    // whole download, redirects included
    int maxRedirects = 5;
};

}  // namespace tt

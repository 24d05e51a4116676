#include "pixel_rect.h"

#include <limits>

namespace tt {

namespace {

// Pixels that one rectangle around a and b covers beyond what a and b cover.
std::int64_t addedByJoining(const PixelRect& a, const PixelRect& b) {
    return a.united(b).pixels() - a.pixels() - b.pixels() + a.intersected(b).pixels();
}

}  // namespace

std::vector<PixelRect> mergedRects(std::vector<PixelRect> rects, std::size_t most, std::int64_t slack) {
    std::erase_if(rects, [](const PixelRect& r) { return r.isEmpty(); });
    most = std::max<std::size_t>(most, 1);
    // 1. Join what costs little to join, until nothing more does.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (addedByJoining(rects[i], rects[j]) > slack) continue;
                rects[i] = rects[i].united(rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                j = i;  // rects[i] grew: try the others again
                joined = true;
            }
        }
    }
    // 2. Too many still: join the closest pairs.
    while (rects.size() > most) {
        std::size_t bi = 0, bj = 1;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const std::int64_t added = addedByJoining(rects[i], rects[j]);
                if (added < best) {
                    best = added;
                    bi = i;
                    bj = j;
                }
            }
        }
        rects[bi] = rects[bi].united(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

}  // namespace tt

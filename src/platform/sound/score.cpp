/*
 * Turns the latest note end over all parts into seconds: 8 beats at tempo 120 last 4, and no notes
 * give 0.
 */
#include "platform/sound/score.h"

#include <algorithm>

namespace tt {

double Score::seconds() const {
    double end = 0;
    for (const auto& p : parts)
        for (const auto& n : p.notes) end = std::max(end, n.start + n.length);
    return end * 60.0 / tempo;
}

}  // namespace tt

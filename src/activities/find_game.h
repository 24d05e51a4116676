#pragma once

#include "activities/star_row.h"
#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct FindGameRow {
    const char* className;
    int targets;  // N: targets shapeA1 … shapeAN and stars star1 … starN
    StarSounds sounds;
};

// A picture in which the child finds N targets. A press on target k makes it the current target
// (field i); a release over any target counts the current one, once (flag shapeAV k), lighting the
// next star. There is no wrong answer: the wrong sound is never played.
class FindGame : public Behaviour {
public:
    FindGame(Clip& self, const FindGameRow& row);

private:
    void setUp();
    void releaseOverTarget();

    int m_targets;
    StarRow m_stars;
};

void registerFindGames(BehaviourRegistry& registry);

}  // namespace tt

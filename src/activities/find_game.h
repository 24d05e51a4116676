#pragma once

#include "activities/star_row.h"
#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;
struct PointerEvent;

struct FindGameRow {
    const char* className;
    int targets;  // N: targets shapeA1 … shapeAN and stars star1 … starN
    StarSounds sounds;
    const char* miss;  // the soft "not that one" of a tap on anything else in the picture
};

// A picture in which the child finds N targets. A press on target k makes it the current target
// (field i); a release over any target counts the current one, once (flag shapeAV k), lighting the
// next star. The wrong sound is never played.
//
// A tap (press and release on one thing) on anything else in the picture gets a friendly "not that
// one", never a star: a thing of the picture (a clip named thing1, thing2, …) wobbles, and a tap on
// the picture's own drawing sets off the puff missMark where the finger is; either with the soft
// miss sound, which stops no other sound. A thing still wobbling, or the puff still playing, takes
// no further tap, so quick taps never pile sounds up. The other clips of the game (its targets,
// stars, success show, the hint that shows what to find) answer no miss; the puff takes no tap.
class FindGame : public Behaviour {
public:
    FindGame(Clip& self, const FindGameRow& row);

private:
    void setUp();
    void releaseOverTarget();
    void tapped(PointerEvent& e);
    void notThatOne(Clip& answer);

    int m_targets;
    StarRow m_stars;
    const char* m_miss;
};

void registerFindGames(BehaviourRegistry& registry);

}  // namespace tt

#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct RestingLoopRow {
    const char* className;  // with prefix: the start of the names it binds
    bool prefix;
    int restAfter;  // timeline frames after the last touch
};

// A content clip that loops on its own (a hint that points at what to tap, a dancer, the band's
// musician while it plays) and comes to rest on its frame 1 once the screen has gone untouched
// for a while, so that a screen nobody touches draws nothing; the next touch sets it going again.
class RestingLoop : public Behaviour {
public:
    RestingLoop(Clip& self, const RestingLoopRow& row);
};

void registerRestingLoops(BehaviourRegistry& registry);

}  // namespace tt

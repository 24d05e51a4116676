#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

// A content clip that rests on its frame 1 until something plays it from frame 2, and comes back
// to rest there after its last frame.
class RestingClip : public Behaviour {
public:
    explicit RestingClip(Clip& self);
};

void registerRestingClips(BehaviourRegistry& registry);

}  // namespace tt

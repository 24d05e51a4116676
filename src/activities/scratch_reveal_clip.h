#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct ScratchRevealClipRow {
    const char* className;
    const char* plays;  // the root child that a tap plays from frame 2
};

// A surprise of the scratch-off book: a tap on its child `a` silences everything and plays a
// root child from frame 2 (on the pages, the reveal clip itself); whenever the clip shows its own
// frame 2 it puts the success show `aaaaa` back to rest. It runs on to its last frame and comes
// back to rest on frame 1.
class ScratchRevealClip : public Behaviour {
public:
    ScratchRevealClip(Clip& self, const ScratchRevealClipRow& row);
};

void registerScratchRevealClips(BehaviourRegistry& registry);

}  // namespace tt

#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

enum class SelfContainedKind {
    Switch,   // a tap shows frame 2 and stops there
    OneShot,  // a tap plays from frame 2, to its stop frame or round to frame 1
};

struct SelfContainedClipRow {
    const char* className;
    ChildKind control;  // the kind of child `a`
    SelfContainedKind kind;
    bool silencesFirst = false;  // a tap stops all sounds before the clip plays
    int stopFrame = 0;           // a frame whose action stops the clip; 0: none
    int silenceFrame = 0;        // a frame whose action stops all sounds; 0: none
};

// A clip of a screen that moves only itself: a tap on its child `a` shows or plays its own frames,
// and nothing else on the screen. It rests on frame 1 until tapped.
class SelfContainedClip : public Behaviour {
public:
    SelfContainedClip(Clip& self, const SelfContainedClipRow& row);

private:
    void onTap();

    const SelfContainedClipRow& m_row;
};

void registerSelfContainedClips(BehaviourRegistry& registry);

}  // namespace tt

#pragma once

#include <array>

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

// How a trigger answers a tap on its control `a`.
enum class TriggerKind {
    Direct,    // stop all sounds, play the targets; the button stays on its frame 1
    Pad,       // on the press: play the button from frame 2; arriving at frame 2 plays the targets
    Speaking,  // play the button from frame 2, then the targets, at the tap itself
    Latched,   // stop all sounds, show frame 2 and stay; arriving at frame 2 plays the targets
    Timed,     // no control: once played, starts the targets at startFrame and stops at stopFrame
};

struct TriggerButtonRow {
    const char* className;
    ChildKind control;  // the kind of child `a`; unused for timed members
    TriggerKind kind;
    // Paths from the root, steps separated by '/' ("aaa/goodM/a000"); each is played from frame 2,
    // in order. Unused slots are null.
    std::array<const char*, 3> targets;
    int startFrame = 0;  // timed members only
    int stopFrame = 0;
};

// A button clip of a content screen that starts other clips of the screen, addressed by their
// instance names from the root. A target whose path finds nothing is skipped. Pads answer the press
// of their control, so that they sound on it as an instrument key does (its sound is on its frame
// 2, entered within the press); every other kind answers the tap (press and release on the control).
class TriggerButton : public Behaviour {
public:
    TriggerButton(Clip& self, const TriggerButtonRow& row);

private:
    void onTap();
    void playTargets();

    const TriggerButtonRow& m_row;
};

void registerTriggerButtons(BehaviourRegistry& registry);

}  // namespace tt

/*
 * Wires a tap on a clip's child `a` to the root child named in the clip's table row. The action of
 * frame 1 rests the clip and attaches the tap handler, which plays the target from frame 2.
 */
#include "activities/scratch_reveal_clip.h"

#include <string>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"

namespace tt {

namespace {

constexpr ScratchRevealClipRow kRows[] = {
    {"Symbol26__1905", "q"},         {"Symbol10_1919", "q2"}, {"Symbol22_1923", "q3"},
    {"Symbol19_1927", "q4"},         {"Symbol23_1931", "q5"}, {"Symbol14_1935", "q6"},
    {"Symbol15_1939", "q7"},         {"Symbol1k_1943", "q8"}, {"Symbol47__1945", "a00"},
    {"Symbol47copy13_1907", "a000"},
};

}  // namespace

ScratchRevealClip::ScratchRevealClip(Clip& self, const ScratchRevealClipRow& row) : Behaviour(self) {
    // Copied into a string that each lambda then holds by value, so a later tap does not depend on
    // the row.
    const std::string plays = row.plays;
    self.setFrameAction(1, [this, plays] {
        Clip& clip = this->self();
        clip.stop();
        if (DisplayObject* a = clip.child("a")) {
            a->on(EventType::Click, "click", [this, plays](PointerEvent&) {
                stopAllSounds();
                // Looked up at the tap, so a target absent then is simply not played.
                if (Clip* target = root().childClip(plays)) target->playFrom(2);
            });
        }
    });
    self.setFrameAction(2, [this] {
        if (Clip* show = root().childClip("aaaaa")) show->showFrame(1);
    });
}

void registerScratchRevealClips(BehaviourRegistry& registry) {
    registerFamily<ScratchRevealClip>(registry, kRows, {{"a", ChildKind::Clip}});
}

}  // namespace tt

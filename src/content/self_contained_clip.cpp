/*
 * Gives clips that move only themselves their behaviour, one table row per class. The constructor
 * hangs actions on the clip's frames: frame 1 stops the clip and binds a tap on the child `a`, and
 * that tap shows or plays frame 2. The row's optional stop and silence frames then act as the
 * playhead reaches them.
 */
#include "content/self_contained_clip.h"

#include <vector>

#include "platform/display/clip.h"
#include "platform/display/family.h"

namespace tt {

namespace {

using K = SelfContainedKind;

constexpr SelfContainedClipRow kRows[] = {
    {"Symbol101_571", ChildKind::Clip, K::Switch, false, 2},
    {"Symbolb4copy3_2099", ChildKind::Clip, K::Switch},
    {"Symbolb4copy_2021", ChildKind::Clip, K::Switch, false, 0, 25},
    {"Symbol11_219", ChildKind::Clip, K::OneShot},
    {"Symbol68_1968", ChildKind::Button, K::OneShot},
    {"sprite45_136", ChildKind::Clip, K::OneShot, true},
    {"Symbol42_2041", ChildKind::Clip, K::OneShot, false, 34},
    {"Symbol25copy_2071", ChildKind::Clip, K::OneShot, false, 71},
    {"Symbol17_1988", ChildKind::Clip, K::OneShot, false, 286},
};

}  // namespace

SelfContainedClip::SelfContainedClip(Clip& self, const SelfContainedClipRow& row)
    : Behaviour(self), m_row(row) {
    self.setFrameAction(1, [this] {
        Clip& clip = this->self();
        clip.stop();
        if (DisplayObject* a = clip.child("a")) {
            a->on(EventType::Click, "click_a", [this](PointerEvent&) { onTap(); });
        }
    });
    // Zero means no such frame, so only positive numbers get an action. Symbol42_2041, with 34,
    // plays from frame 2 and halts on 34.
    if (row.stopFrame > 0) self.setFrameAction(row.stopFrame, [this] { this->self().stop(); });
    if (row.silenceFrame > 0) self.setFrameAction(row.silenceFrame, [this] { stopAllSounds(); });
}

void SelfContainedClip::onTap() {
    if (m_row.kind == K::Switch) {
        self().showFrame(2);
        return;
    }
    // Silencing comes first, so that it cannot cut off a sound the clip starts as it plays.
    if (m_row.silencesFirst) stopAllSounds();
    self().playFrom(2);
}

void registerSelfContainedClips(BehaviourRegistry& registry) {
    registerFamilyWith<SelfContainedClip>(registry, kRows, [](const SelfContainedClipRow& row) {
        return std::vector<RequiredChild>{{"a", row.control}};
    });
}

}  // namespace tt

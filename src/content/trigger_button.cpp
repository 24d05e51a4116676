/*
 * Turns button clips into starters of other clips, as a table of rows describes. The constructor
 * chooses what to hang on the clip's frames by the row's kind; a press or tap on `a` then reaches
 * onTap(). From there the targets start either directly, through playTargets(), or by way of the
 * action on the button's own frame 2. Targets are looked up from the root each time they are
 * played, so no pointers to them are held between taps.
 */
#include "content/trigger_button.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"

namespace tt {

namespace {

using K = TriggerKind;
constexpr ChildKind kClip = ChildKind::Clip;
constexpr ChildKind kButton = ChildKind::Button;

constexpr TriggerButtonRow kRows[] = {
    // the instrument pages: each button plays its instrument clip
    {"Symbol4pi_298", kClip, K::Direct, {"mpiano"}},
    {"_Group__311", kClip, K::Direct, {"mguitar"}},
    {"Symbol25_380", kClip, K::Direct, {"mGuitarE"}},
    {"Symbol6_418", kClip, K::Direct, {"mviolin"}},
    {"Symbol111_341", kClip, K::Direct, {"mtrumpet"}},
    {"Symbolxulo1_314", kClip, K::Direct, {"mxylophone"}},
    {"Symbol8_400", kClip, K::Direct, {"mtambourine"}},
    {"Symbol40_397", kClip, K::Direct, {"morg"}},
    {"Symbol2d_388", kClip, K::Direct, {"mdrum"}},
    {"Symbol4_414", kClip, K::Direct, {"mdr"}},
    // page content clips
    {"Symbol8_447", kButton, K::Direct, {"abc1"}},
    {"Symbol17_473", kButton, K::Direct, {"abc2"}},
    {"Symbol19_488", kButton, K::Direct, {"abc3"}},
    {"Symbol17778_504", kButton, K::Direct, {"abc4"}},
    {"Symbol44_521", kButton, K::Direct, {"abc5"}},
    {"hand1_449", kClip, K::Direct, {"aaa/goodM/a000"}},
    // pads: the note animation first, then the pad's own partner
    {"Symbol10copy_154", kClip, K::Pad, {"n"}},
    {"Symbol4_402", kButton, K::Pad, {"n", "tam"}},
    {"Symbol4__390", kButton, K::Pad, {"n", "dr"}},
    {"Symbol5d_187", kClip, K::Pad, {"n", "dr"}},
    // the drum kit between the snare and the cymbal: a pad of the app's own, whose drummer plays
    // along as he does for the two pads beside it
    {"Pad_DrumKit", kClip, K::Pad, {"n", "dr"}},
    {"sprite10_193", kButton, K::Speaking, {"speek1", "speek2", "n"}},
    {"Symbol4_1970", kButton, K::Latched, {"ab"}},
    {"Symbol680copy_2103", ChildKind::Any, K::Timed, {"sa"}, 90, 296},
    {"action67copy3_749", ChildKind::Any, K::Timed, {"sa"}, 112, 298},
};

// The clip at a path of instance names from the root, or null if any step finds nothing.
Clip* clipAt(Root& root, std::string_view path) {
    // Walks one name per turn: "aaa/goodM/a000" looks up "aaa", then "goodM" inside it, then
    // "a000" inside that. A path without a slash is a single step, because substr() up to npos
    // takes the whole of it.
    DisplayObject* at = &root;
    while (at) {
        const auto slash = path.find('/');
        const std::string step(path.substr(0, slash));
        at = at->child(step);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // The type test is what makes the cast valid; a path that ends at another kind of object
    // counts as not found.
    return at && at->type() == DisplayObject::Type::Clip ? static_cast<Clip*>(at) : nullptr;
}

}  // namespace

TriggerButton::TriggerButton(Clip& self, const TriggerButtonRow& row) : Behaviour(self), m_row(row) {
    // Timed clips are driven by frames alone, so they return before any control is bound.
    // Symbol680copy_2103 rests on frame 1, starts its target on frame 90 and stops on 296.
    if (row.kind == K::Timed) {
        self.setFrameAction(1, [this] { this->self().stop(); });
        self.setFrameAction(row.startFrame, [this] { playTargets(); });
        self.setFrameAction(row.stopFrame, [this] { this->self().stop(); });
        return;
    }
    self.setFrameAction(1, [this] {
        Clip& clip = this->self();
        clip.stop();
        if (DisplayObject* a = clip.child("a")) {
            if (m_row.kind == K::Pad)
                a->on(EventType::Press, "press_a", [this](PointerEvent&) { onTap(); });
            else
                a->on(EventType::Click, "click_a", [this](PointerEvent&) { onTap(); });
        }
    });
    // Only these two kinds leave their targets to frame 2. For a speaking button, which also plays
    // from frame 2, this action would start the targets a second time.
    if (row.kind == K::Pad || row.kind == K::Latched) {
        self.setFrameAction(2, [this] { playTargets(); });
    }
}

void TriggerButton::onTap() {
    switch (m_row.kind) {
        case K::Direct:
            stopAllSounds();
            playTargets();
            break;
        case K::Pad:
            self().playFrom(2);
            break;
        case K::Speaking:
            self().playFrom(2);
            playTargets();
            break;
        case K::Latched:
            // Must precede showFrame(2), whose frame action starts the targets; silencing
            // afterwards would cut off what they had begun to sound.
            stopAllSounds();
            self().showFrame(2);
            break;
        case K::Timed:
            break;
    }
}

void TriggerButton::playTargets() {
    for (const char* path : m_row.targets) {
        // Slots a row leaves out are null and come last, so the first null ends the list: {"n",
        // "dr"} plays two targets.
        if (!path) break;
        if (Clip* target = clipAt(root(), path)) target->playFrom(2);
    }
}

void registerTriggerButtons(BehaviourRegistry& registry) {
    registerFamilyWith<TriggerButton>(registry, kRows, [](const TriggerButtonRow& row) {
        return row.kind == K::Timed ? std::vector<RequiredChild>{}
                                    : std::vector<RequiredChild>{{"a", row.control}};
    });
}

}  // namespace tt

#include "shell/nav_button.h"

#include <string>

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/symbol.h"
#include "shell/root_timeline.h"

namespace tt {

namespace {

void jump(Root& root, const NavButtonRow& row) {
    bool play = row.jump == NavButtonRow::Jump::Play;
    const std::string scene = row.scene ? "Scene " + std::to_string(row.scene) : std::string();
    // Playing from the frame the root already rests on would run no frame action and so never
    // stop again: the root stays where it rests, as the target frame's action would have left it.
    if (play && !root.isPlaying()) {
        const SceneDef* def = row.scene ? root.scene(scene) : root.currentScene();
        if (def && root.absoluteFrame(def->name, row.frame) == root.frame()) play = false;
    }
    if (row.scene) {
        if (play)
            root.playFrom(scene, row.frame);
        else
            root.showFrame(scene, row.frame);
    } else if (play) {
        root.playFromInScene(row.frame);
    } else {
        root.showFrameInScene(row.frame);
    }
}

}  // namespace

NavButton::NavButton(Clip& self, const NavButtonRow& row) : Behaviour(self), m_row(row) {
    if (row.own == NavButtonRow::Own::Plays) self.restAfter(RestAfter);
    self.setFrameAction(1, [this] {
        if (DisplayObject* a = this->self().child(HitTarget))
            a->on(EventType::Click, "navClick", [this](PointerEvent&) { onClick(); });
        if (m_row.own == NavButtonRow::Own::Stops) this->self().stop();
    });
}

void NavButton::onClick() {
    // The jump removes this button when it leaves the button's frames: nothing of this object is
    // used after it.
    const NavButtonRow& row = m_row;
    Root& r = root();
    stopAllSounds();
    if (row.language != 0) r.fields().setInt("FrameLang", row.language);
    if (row.interstitial)
        if (auto* timeline = r.behaviourAs<RootTimeline>()) timeline->AdMob_showPending();
    jump(r, row);
}

}  // namespace tt

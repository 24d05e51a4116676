/*
 * Lights a lamp when the button around it leads to the page the root is on. The check runs in the
 * lamp's frame 1 action, after the clip has been stopped.
 */
#include "shell/page_lamp.h"

#include <string>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"
#include "platform/display/symbol.h"
#include "shell/nav_button.h"

namespace tt {

PageLamp::PageLamp(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] {
        Clip& lamp = this->self();
        lamp.stop();
        if (onItsPage(lamp, root())) lamp.showFrame(2);
    });
}

bool PageLamp::onItsPage(const Clip& self, const Root& root) {
    for (const DisplayObject* p = self.parent(); p; p = p->parent()) {
        if (p->type() != DisplayObject::Type::Clip) continue;
        const auto* button = static_cast<const Clip*>(p)->behaviourAs<NavButton>();
        // Parents without a NavButton are passed over; the nearest one that has it decides.
        if (!button) continue;
        const NavButtonRow& row = button->row();
        const SceneDef* scene = root.currentScene();
        // A row for scene 3, frame 5 matches only local frame 5 of "Scene 3"; with scene 0 the
        // frame alone counts.
        if (row.scene != 0 && (!scene || scene->name != "Scene " + std::to_string(row.scene))) return false;
        return row.frame == root.sceneLocalFrame();
    }
    return false;
}

void registerPageLamps(BehaviourRegistry& registry) {
    registerPrefixBehaviour<PageLamp>(registry, PageLamp::Prefix);
}

}  // namespace tt

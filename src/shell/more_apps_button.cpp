/*
 * Wires a press on the clip's button to the root's developer page request, which goes through the
 * grown-up's gate.
 */
#include "shell/more_apps_button.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "shell/root_timeline.h"

namespace tt {

MoreAppsButton::MoreAppsButton(Clip& self) : Behaviour(self) {
    self.restAfter(RestAfter);
    self.setFrameAction(1, [this] {
        if (DisplayObject* button = this->self().child(Target))
            button->on(EventType::Press, "fl_p1_Button", [this](PointerEvent&) {
                // A root without a RootTimeline leaves the press without effect.
                if (auto* timeline = root().behaviourAs<RootTimeline>()) timeline->fl_p1_Button();
            });
    });
}

}  // namespace tt

/*
 * Binds the shell's symbol classes to their behaviours in the registry it is given. Entries also
 * name the children, and for the root the labels, that the content must provide.
 */
#include "shell/shell_behaviours.h"

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "shell/grown_up_gate.h"
#include "shell/more_apps_button.h"
#include "shell/nav_button.h"
#include "shell/page_lamp.h"
#include "shell/root_timeline.h"
#include "shell/text_selector.h"
#include "shell/wait_panel.h"

namespace tt {

void registerShellBehaviours(BehaviourRegistry& registry) {
    // The required labels are the main menu's and one for each scene and language with a switch
    // frame.
    registry.add({.className = RootTimeline::ClassName,
                  .make = [](Clip& clip) -> std::unique_ptr<Behaviour> {
                      return std::make_unique<RootTimeline>(clip);
                  },
                  .requiredChildren = RootTimeline::requiredChildren(),
                  .requiredLabels = RootTimeline::requiredLabels()});
    registerBehaviour<TextSelector>(registry, TextSelector::ClassName);
    registerBehaviour<WaitPanel>(registry, WaitPanel::ClassName);
    registerGrownUpGate(registry);
    registerBehaviour<MoreAppsButton>(registry, MoreAppsButton::ClassName, {MoreAppsButton::Target});
    // NavButton keeps a reference to its row, so the rows must come from the static table and not
    // from a temporary copy.
    registerFamilyWith<NavButton>(registry, navButtonRows(), [](const NavButtonRow& row) {
        // The hit target may be a clip or a plain button, so the required kind is taken from each
        // row.
        const ChildKind kind = row.target == NavButtonRow::Target::Clip ? ChildKind::Clip : ChildKind::Button;
        return std::vector<RequiredChild>{{NavButton::HitTarget, kind}};
    });
    registerPageLamps(registry);
}

}  // namespace tt

#include "shell/shell_behaviours.h"

#include "platform/display/clip.h"
#include "shell/more_apps_button.h"
#include "shell/nav_button.h"
#include "shell/root_timeline.h"
#include "shell/text_selector.h"
#include "shell/wait_panel.h"

namespace tt {

namespace {

template <class B>
BehaviourEntry entry(const char* className, std::vector<std::string> requiredChildren = {}) {
    return {className, [](Clip& c) -> std::unique_ptr<Behaviour> { return std::make_unique<B>(c); },
            std::move(requiredChildren)};
}

}  // namespace

void registerShellBehaviours(BehaviourRegistry& registry) {
    registry.add(entry<RootTimeline>(RootTimeline::ClassName,
                                     {"exit_btns2", "p1_Button", "act", "nott", "ExitClipe"}));
    registry.add(entry<TextSelector>(TextSelector::ClassName));
    registry.add(entry<WaitPanel>(WaitPanel::ClassName));
    registry.add(entry<MoreAppsButton>(MoreAppsButton::ClassName, {MoreAppsButton::Target}));
    for (const NavButtonRow& row : navButtonRows()) {
        const NavButtonRow* r = &row;
        registry.add(
            {row.className,
             [r](Clip& c) -> std::unique_ptr<Behaviour> { return std::make_unique<NavButton>(c, *r); },
             {NavButton::HitTarget}});
    }
}

}  // namespace tt

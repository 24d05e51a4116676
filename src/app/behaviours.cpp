#include "app/behaviours.h"

#include "shell/exit_panel.h"
#include "shell/shell_behaviours.h"

namespace tt {

void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
    registerExitPanelBehaviour(registry);
}

}  // namespace tt

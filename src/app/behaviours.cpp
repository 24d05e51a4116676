#include "app/behaviours.h"

#include "shell/shell_behaviours.h"

namespace tt {

void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
}

}  // namespace tt

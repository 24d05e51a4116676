#pragma once

namespace tt {

class BehaviourRegistry;

// Binds every behaviour family of the app to its symbols.
void registerAllBehaviours(BehaviourRegistry& registry);

}  // namespace tt

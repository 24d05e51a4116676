#pragma once

namespace tt {

class BehaviourRegistry;
class SymbolLibrary;

// Binds every behaviour family of the app to its symbols.
void registerAllBehaviours(BehaviourRegistry& registry);
// Binds the families found by a name pattern among the loaded symbols.
void registerContentBehaviours(BehaviourRegistry& registry, const SymbolLibrary& library);

}  // namespace tt

#pragma once

namespace tt {

class BehaviourRegistry;

// Binds the root, the navigation buttons, the language clips (by their "LangCaption_" prefix), the text selector, the wait
// panel and the more-apps button to their symbols.
void registerShellBehaviours(BehaviourRegistry& registry);

}  // namespace tt

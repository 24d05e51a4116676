#pragma once

namespace tt {

class BehaviourRegistry;

// Binds the root, the navigation buttons, the text selector, the wait panel and the more-apps
// button to their symbols. The language clips (LangCaption_...) are bound by the content layer.
void registerShellBehaviours(BehaviourRegistry& registry);

}  // namespace tt

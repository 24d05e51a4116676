#pragma once

#include <memory>
#include <string>
#include <vector>

#include "behaviour.h"

namespace tt {

// Registers one behaviour class for every row of a family table. B is built as B(clip, row); the
// rows must outlive the registry (static tables). Every member needs the same children.
template <class B, class Rows>
void registerFamily(BehaviourRegistry& registry, const Rows& rows, std::vector<RequiredChild> required = {}) {
    for (const auto& row : rows) {
        const auto* r = &row;
        registry.add({row.className,
                      [r](Clip& clip) -> std::unique_ptr<Behaviour> { return std::make_unique<B>(clip, *r); },
                      required});
    }
}

// The same, where the children a member needs depend on its row.
template <class B, class Rows, class RequiredOf>
void registerFamilyWith(BehaviourRegistry& registry, const Rows& rows, RequiredOf requiredOf) {
    for (const auto& row : rows) {
        const auto* r = &row;
        registry.add({row.className,
                      [r](Clip& clip) -> std::unique_ptr<Behaviour> { return std::make_unique<B>(clip, *r); },
                      requiredOf(row)});
    }
}

// One class bound to one symbol, built as B(clip).
template <class B>
void registerBehaviour(BehaviourRegistry& registry, std::string className, std::vector<RequiredChild> required = {}) {
    registry.add({std::move(className),
                  [](Clip& clip) -> std::unique_ptr<Behaviour> { return std::make_unique<B>(clip); },
                  std::move(required)});
}

// One class bound to every symbol whose name starts with prefix, built as B(clip).
template <class B>
void registerPrefixBehaviour(BehaviourRegistry& registry, std::string prefix, std::vector<RequiredChild> required = {}) {
    registry.add({std::move(prefix),
                  [](Clip& clip) -> std::unique_ptr<Behaviour> { return std::make_unique<B>(clip); },
                  std::move(required), true});
}

}  // namespace tt

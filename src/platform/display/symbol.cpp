/*
 * Finds symbol definitions by name and frame labels by frame number.
 */
#include "symbol.h"

namespace tt {

std::optional<std::string> SymbolDef::labelAt(int frame) const {
    // The map is ordered by label, so of several labels on one frame the first in byte order wins.
    for (const auto& [label, f] : labels)
        if (f == frame) return label;
    return std::nullopt;
}

const SymbolDef* SymbolLibrary::find(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : it->second.get();
}

const SymbolDef& SymbolLibrary::add(std::unique_ptr<SymbolDef> def) {
    auto& slot = m_symbols[def->name];
    slot = std::move(def);
    return *slot;
}

}  // namespace tt

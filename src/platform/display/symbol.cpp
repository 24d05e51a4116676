#include "symbol.h"

namespace tt {

std::optional<std::string> SymbolDef::labelAt(int frame) const {
    for (const auto& [label, f] : labels)
        if (f == frame) return label;
    return std::nullopt;
}

const SymbolDef* SymbolLibrary::find(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : it->second.get();
}

SymbolDef& SymbolLibrary::add(SymbolDef def) {
    auto& slot = m_symbols[def.name];
    slot = std::make_unique<SymbolDef>(std::move(def));
    return *slot;
}

}  // namespace tt

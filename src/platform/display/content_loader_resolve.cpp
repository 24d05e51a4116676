// The resolve pass: after every file is read, symbol names are linked and the whole is checked
// (unknown symbols, instance names, masks, the children each behaviour needs, containment, the root,
// registry entries that bind nothing). A check that a fault read earlier could mislead is left out,
// so that each fault gives one message.
#include <algorithm>
#include <unordered_map>

#include "behaviour.h"
#include "content_loader_reader.h"

namespace tt::content {

namespace {

constexpr int kMaxSymbolDepth = 1000;  // symbols inside symbols, as built on the stack
constexpr std::uint64_t kMaxInstances = content::kMaxInstances;

template <class S, class F>
void forEachList(S& s, F f) {
    for (auto* list : {&s.placements, &s.up, &s.over, &s.down, &s.hit}) f(*list);
}

void link(Reader& r, SymbolDef& s) {
    forEachList(s, [&](std::vector<Placement>& list) {
        for (auto& p : list) {
            if (p.symbol.empty()) continue;
            auto it = r.byName.find(p.symbol);
            if (it != r.byName.end())
                p.symbolDef = r.symbols[it->second].def.get();
            else if (!r.incomplete)
                r.failAt(s.file, p.line, "unknown symbol '" + p.symbol + "'");
        }
    });
}

// Two children of one name may not share a frame: each name's runs, in order of their first
// frame, are swept once.
void checkNames(Reader& r, const SymbolDef& s, bool faulty) {
    std::unordered_map<std::string_view, std::vector<const Placement*>> byName;
    for (const auto& p : s.placements)
        if (!p.name.empty()) byName[p.name].push_back(&p);
    for (auto& [name, list] : byName) {
        if (list.size() < 2) continue;
        std::stable_sort(list.begin(), list.end(), [](const Placement* a, const Placement* b) {
            return a->firstFrame < b->firstFrame;
        });
        const Placement* reach = list[0];  // of the runs so far, the one that ends last
        for (std::size_t i = 1; i < list.size(); ++i) {
            const Placement& b = *list[i];
            if (b.firstFrame <= reach->lastFrame)
                r.failAt(s.file, b.line,
                         "two children named '" + std::string(name) + "' on frame " +
                             std::to_string(b.firstFrame) + " of '" + s.name + "' (the other at line " +
                             std::to_string(reach->line) + ")");
            if (b.lastFrame > reach->lastFrame) reach = &b;
        }
    }
    if (faulty) return;  // a mask's target may be a layer that was refused
    for (const auto& p : s.placements)
        if (!p.maskName.empty() && !byName.count(p.maskName))
            r.failAt(s.file, p.line, "mask target '" + p.maskName + "' is not a child of '" + s.name + "'");
}

void checkChildren(Reader& r, const SymbolDef& s, const std::vector<RequiredChild>& children) {
    for (const auto& needed : children) {
        const Placement* found = nullptr;
        forEachList(s, [&](const std::vector<Placement>& list) {
            for (const auto& p : list)
                if (!found && p.name == needed.name) found = &p;
        });
        if (!found) {
            r.failAt(s.file, s.line, "'" + s.name + "' needs a child named '" + needed.name + "'");
            continue;
        }
        if (needed.kind == ChildKind::Any || (!found->symbol.empty() && !found->symbolDef)) continue;
        const bool isButton = found->symbolDef && found->symbolDef->kind == SymbolDef::Kind::Button;
        const bool isClip = found->symbolDef && found->symbolDef->kind == SymbolDef::Kind::Clip;
        if (needed.kind == ChildKind::Button && !isButton)
            r.failAt(s.file, found->line,
                     "'" + s.name + "' needs its child '" + needed.name +
                         "' to be a button (kind: button), not " + (isClip ? "a clip" : "a graphic"));
        if (needed.kind == ChildKind::Clip && !isClip)
            r.failAt(s.file, found->line,
                     "'" + s.name + "' needs its child '" + needed.name + "' to be a clip, not " +
                         (isButton ? "a button" : "a graphic"));
    }
}

void checkRequired(Reader& r, const SymbolDef& s) {
    const BehaviourEntry* e = r.options.registry ? r.options.registry->find(s.name) : nullptr;
    if (!e) return;
    checkChildren(r, s, e->requiredChildren);
    for (const auto& label : e->requiredLabels)
        if (!s.labels.count(label))
            r.failAt(s.file, s.line, "'" + s.name + "' needs a frame labelled '" + label + "'");
}

// An activity attached to the root fills a scene: a root symbol with that scene must hold the
// activity's children (a root without it has no such activity).
void checkRootActivities(Reader& r, const SymbolDef& root) {
    for (const auto& a : r.options.registry->rootActivities()) {
        const bool hasScene = std::any_of(root.scenes.begin(), root.scenes.end(),
                                          [&](const SceneDef& scene) { return scene.name == a.scene; });
        if (hasScene) checkChildren(r, root, a.requiredChildren);
    }
}

// A symbol that contains itself would be built without end, one nested too deeply would exhaust
// the stack when it is built, and one that unfolds into too many instances (a few placements, each
// of a symbol that places a few more, and so on) would take the memory of all of them. Each
// symbol's instances are counted from its children's counts, once, before anything is made: one
// for itself and, for every placement (of every frame and button state), one for a shape, picture
// or text, the count of its symbol for a symbol.
// Walked without recursion.
void checkContainment(Reader& r) {
    std::unordered_map<const SymbolDef*, std::size_t> index;
    for (std::size_t i = 0; i < r.symbols.size(); ++i) index[r.symbols[i].def.get()] = i;
    enum : std::uint8_t { New, Open, Done };
    std::vector<std::uint8_t> state(r.symbols.size(), New);
    std::vector<int> depth(r.symbols.size(), 1);
    std::vector<std::uint64_t> instances(r.symbols.size(), 1);  // at most kMaxInstances + 1
    struct Step {
        std::size_t symbol;
        std::vector<const Placement*> children;
        std::size_t next = 0;
        std::uint64_t leaves = 0;  // placements of a shape, picture or text
    };
    bool tooDeep = false;
    bool tooMany = false;
    for (std::size_t start = 0; start < r.symbols.size(); ++start) {
        if (state[start] != New) continue;
        std::vector<Step> path;
        auto enter = [&](std::size_t i) {
            state[i] = Open;
            Step step{i, {}, 0};
            forEachList(*r.symbols[i].def, [&](const std::vector<Placement>& list) {
                for (const auto& p : list) {
                    if (p.symbolDef)
                        step.children.push_back(&p);
                    else
                        ++step.leaves;
                }
            });
            path.push_back(std::move(step));
        };
        enter(start);
        while (!path.empty()) {
            Step& top = path.back();
            const SymbolDef& s = *r.symbols[top.symbol].def;
            if (top.next == top.children.size()) {
                state[top.symbol] = Done;
                std::uint64_t count = std::min(1 + top.leaves, kMaxInstances + 1);
                for (const Placement* p : top.children) {
                    const std::size_t child = index.at(p->symbolDef);
                    if (state[child] == Done) count = std::min(count + instances[child], kMaxInstances + 1);
                }
                instances[top.symbol] = count;
                if (count > kMaxInstances && !tooMany) {
                    tooMany = true;
                    r.failAt(s.file, s.line,
                             "'" + s.name + "' unfolds into more than " + std::to_string(kMaxInstances) +
                                 " instances (itself, its placements, theirs and so on)");
                }
                if (depth[top.symbol] > kMaxSymbolDepth && !tooDeep) {
                    tooDeep = true;
                    r.failAt(s.file, s.line,
                             "'" + s.name + "' holds symbols nested more than " +
                                 std::to_string(kMaxSymbolDepth) + " deep");
                }
                const std::size_t done = top.symbol;
                path.pop_back();
                if (!path.empty())
                    depth[path.back().symbol] = std::max(depth[path.back().symbol], depth[done] + 1);
                continue;
            }
            const Placement& p = *top.children[top.next++];
            const std::size_t child = index.at(p.symbolDef);
            if (state[child] == Open)
                r.failAt(s.file, p.line, "'" + s.name + "' contains itself through '" + p.symbol + "'");
            else if (state[child] == Done)
                depth[top.symbol] = std::max(depth[top.symbol], depth[child] + 1);
            else
                enter(child);
        }
    }
}

}  // namespace

const SymbolDef* resolveContent(Reader& r) {
    if (r.stopped) return nullptr;
    for (auto& s : r.symbols) link(r, *s.def);
    for (auto& s : r.symbols) {
        checkNames(r, *s.def, s.faulty);
        if (!s.faulty) checkRequired(r, *s.def);
    }
    checkContainment(r);
    if (r.options.unusedEntriesAreErrors && r.options.registry && !r.incomplete) {
        auto used = [&](const BehaviourEntry& e) {
            if (!e.prefix) return r.byName.count(e.className) > 0;
            return std::any_of(r.symbols.begin(), r.symbols.end(),
                               [&](const SymbolEntry& s) { return s.def->name.rfind(e.className, 0) == 0; });
        };
        for (const auto& line : unusedEntries(*r.options.registry, used)) r.failAt("content", 0, line);
    }
    if (r.rootName.empty()) {
        if (!r.incomplete) r.failAt("content", 0, "no file names the root symbol (root: NAME)");
        return nullptr;
    }
    auto it = r.byName.find(r.rootName);
    if (it == r.byName.end()) {
        if (!r.incomplete)
            r.failAt(r.rootFile, r.rootLine, "the root symbol '" + r.rootName + "' is not defined");
        return nullptr;
    }
    const SymbolDef* root = r.symbols[it->second].def.get();
    if (root->kind != SymbolDef::Kind::Clip) {
        r.failAt(r.rootFile, r.rootLine, "the root symbol '" + r.rootName + "' must be a clip");
        return nullptr;
    }
    if (r.options.registry && !r.symbols[it->second].faulty) checkRootActivities(r, *root);
    return root;
}

std::vector<std::string> unusedEntries(const BehaviourRegistry& registry,
                                       const std::function<bool(const BehaviourEntry&)>& used) {
    std::vector<std::string> out;
    for (const auto& e : registry.entries()) {
        if (used(e)) continue;
        out.push_back(e.prefix
                          ? "no symbol's name starts with '" + e.className +
                                "', the prefix the behaviour registry binds"
                          : "no symbol is named '" + e.className + "', which the behaviour registry binds");
    }
    return out;
}

}  // namespace tt::content

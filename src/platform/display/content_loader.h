#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tt {

class BehaviourRegistry;
class SymbolLibrary;

// Reads the content (YAML, format and bounds in assets/README.md) into a symbol library in two
// passes: every file is read first, then symbol names are resolved and the whole is checked
// (unknown symbols, frame numbers, duplicate instance names, the children each behaviour needs,
// sounds, pictures). Every fault is one message "file:line: what is wrong"; loading goes on to
// report them all, up to a bound, and stops at once when the content passes a size bound.
class ContentLoader {
public:
    struct Options {
        std::string assetDir;                      // pictures are resolved under it; empty: not checked
        const BehaviourRegistry* registry = nullptr;  // required children are checked when given
        std::function<bool(const std::string&)> soundExists;  // sound names are checked when given
        // Every registry entry must bind a symbol (a prefix entry: at least one). For the whole
        // content; content made for one test leaves it off.
        bool unusedEntriesAreErrors = false;
    };

    explicit ContentLoader(Options options);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    void addDirectory(const std::string& dir);  // every *.yaml in it, in name order
    void addFile(const std::string& path, const std::string& displayName = {});
    void addText(const std::string& text, const std::string& fileName);
    // The compiled form of the content (compiled_content.h) in place of YAML files: read in place
    // and checked as the YAML readers check, then resolved by finish like YAML. False, with why (one
    // line), when it is refused: not a readable regular file, not compiled content of this format
    // version, damaged, made from other YAML files than those of sourceDir, or holding what the YAML
    // loader refuses. Nothing is added then; a loader refused is left for another.
    bool addCompiled(const std::string& path, const std::string& sourceDir, std::string& why);

    // Resolves and checks what was added and moves it into library. False when anything is wrong.
    bool finish(SymbolLibrary& library);

    const std::vector<std::string>& errors() const;
    std::string errorText() const;  // the messages, one per line

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// One message for each registry entry that no symbol of the library binds.
std::vector<std::string> unusedRegistryEntries(const SymbolLibrary& library,
                                               const BehaviourRegistry& registry);

}  // namespace tt

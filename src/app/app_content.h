#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tt {

class BehaviourRegistry;
class SymbolLibrary;

// How the app reads its content: every file of contentDir (assetDir/content for the app), pictures
// under assetDir, each symbol bound to its behaviour of registry with the children and labels the
// behaviour needs, and every sound name checked by soundExists. A registry entry that no symbol
// binds is a fault when unusedAreFaults (the build's check of the content); otherwise it is a line
// of notes. When compiledFile is given, the compiled form of the content is read from it instead of
// the YAML, under the same checks; refused (damaged, of another format version, made from other
// YAML files than those of contentDir, or holding a fault), it is left with a line of notes saying
// why, and the YAML is read. False with the faults in errors, one "file:line: what is wrong" a line.
struct AppContent {
    std::string assetDir;
    std::string contentDir;
    const BehaviourRegistry* registry = nullptr;
    std::function<bool(const std::string&)> soundExists;
    bool unusedAreFaults = false;
    std::string compiledFile;
};

bool loadAppContent(const AppContent& content, SymbolLibrary& library, std::string& errors,
                    std::vector<std::string>& notes);

}  // namespace tt

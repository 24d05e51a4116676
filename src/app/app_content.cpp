/*
 * Fills the symbol library from the compiled content when a file of it is named, and from the YAML
 * directory when none is named or that attempt fails. Trouble with the compiled file only adds a
 * line to notes, while faults in the YAML fail the load.
 */
#include "app/app_content.h"

#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"

namespace tt {

bool loadAppContent(const AppContent& content, SymbolLibrary& library, std::string& errors,
                    std::vector<std::string>& notes) {
    ContentLoader::Options options{content.assetDir, content.registry, content.soundExists};
    options.unusedEntriesAreErrors = content.unusedAreFaults;
    bool loaded = false;
    if (!content.compiledFile.empty()) {
        ContentLoader compiled(options);
        std::string why;
        if (compiled.addCompiled(content.compiledFile, content.contentDir, why) && compiled.finish(library))
            loaded = true;
        else
            notes.push_back(content.compiledFile + " is not used (" +
                            (!why.empty()                ? why
                             : compiled.errors().empty() ? "it does not resolve"
                                                         : compiled.errors().front()) +
                            "); the YAML files are read");
    }
    if (!loaded) {
        // A second loader, so that errors gathered by a failed compiled attempt do not appear in
        // the error text of the YAML.
        ContentLoader loader(options);
        loader.addDirectory(content.contentDir);
        if (!loader.finish(library)) {
            errors = loader.errorText();
            return false;
        }
    }
    for (auto& line : unusedRegistryEntries(library, *content.registry)) notes.push_back(std::move(line));
    return true;
}

}  // namespace tt

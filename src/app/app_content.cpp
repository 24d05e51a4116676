#include "app/app_content.h"

#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"

namespace tt {

bool loadAppContent(const AppContent& content, SymbolLibrary& library, std::string& errors,
                    std::vector<std::string>& unused) {
    ContentLoader::Options options{content.assetDir, content.registry, content.soundExists};
    options.unusedEntriesAreErrors = content.unusedAreFaults;
    ContentLoader loader(options);
    loader.addDirectory(content.contentDir);
    if (!loader.finish(library)) {
        errors = loader.errorText();
        return false;
    }
    unused = unusedRegistryEntries(library, *content.registry);
    return true;
}

}  // namespace tt

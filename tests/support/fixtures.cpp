/*
 * Builds a symbol library from a fixture file or from inline YAML. Both ways give a ContentLoader
 * its one source and then share finish, which collects the library or reports the errors.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include "platform/display/content_loader.h"

namespace tt::test {

std::string fixturePath(const std::string& name) {
    return std::string(TT_TEST_FIXTURES) + "/" + name;
}

namespace {

// Never returns null. ADD_FAILURE marks the test failed but lets it run on, so a fresh empty
// library replaces whatever the failed load left behind.
std::unique_ptr<SymbolLibrary> finish(ContentLoader& loader, const std::string& what) {
    auto library = std::make_unique<SymbolLibrary>();
    if (!loader.finish(*library)) {
        ADD_FAILURE() << "loading " << what << " failed:\n" << loader.errorText();
        return std::make_unique<SymbolLibrary>();
    }
    return library;
}

}  // namespace

std::unique_ptr<SymbolLibrary> loadFixture(const std::string& name, const BehaviourRegistry* registry) {
    ContentLoader loader({TT_TEST_FIXTURES, registry, {}});
    loader.addFile(fixturePath(name), name);
    return finish(loader, name);
}

std::unique_ptr<SymbolLibrary> loadFixtureText(const std::string& yaml, const BehaviourRegistry* registry) {
    ContentLoader loader({TT_TEST_FIXTURES, registry, {}});
    loader.addText(yaml, "inline.yaml");
    return finish(loader, "inline.yaml");
}

}  // namespace tt::test

// The app's own content, read as the app reads it: with every behaviour the app registers and the
// real sound bank. Each registry entry binds a symbol of the content, so that a class name in a
// table that no artwork carries is a failure here, not a behaviour that never runs.
#include <gtest/gtest.h>

#include "app/behaviours.h"
#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "platform/sound/sound_bank.h"

namespace tt::test {
namespace {

TEST(AppContent, LoadsWithTheAppsRegistryAndSoundsAndBindsEveryEntry) {
    const std::string assets = std::string(TT_BUILD_DIR) + "/assets";
    BehaviourRegistry registry;
    registerAllBehaviours(registry);
    const SoundBank bank = SoundBank::load(assets + "/sounds/bank.yaml");
    ContentLoader::Options options{assets, &registry,
                                   [&](const std::string& name) { return bank.has(name); }};
    options.unusedEntriesAreErrors = true;
    ContentLoader loader(options);
    loader.addDirectory(assets + "/content");
    SymbolLibrary library;
    EXPECT_TRUE(loader.finish(library)) << loader.errorText();
    EXPECT_TRUE(unusedRegistryEntries(library, registry).empty());
    ASSERT_NE(library.root(), nullptr);
    EXPECT_NE(registry.find(library.root()->name), nullptr) << "the root symbol binds no behaviour";
}

}  // namespace
}  // namespace tt::test

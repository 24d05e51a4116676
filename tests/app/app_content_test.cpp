// The app's own content loads as the app loads it: with every behaviour of the app bound, so that
// each one's required children are checked, and with the app's sound bank, so that every sound the
// content names exists.
#include <gtest/gtest.h>

#include "app/behaviours.h"
#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "platform/sound/sound_bank.h"

namespace tt {
namespace {

TEST(AppContent, LoadsWithTheAppsBehavioursAndSoundBank) {
    const std::string assets = std::string(TT_BUILD_DIR) + "/assets";
    BehaviourRegistry registry;
    registerAllBehaviours(registry);
    const SoundBank bank = SoundBank::load(assets + "/sounds/bank.yaml");
    ContentLoader loader({assets, &registry, [&bank](const std::string& name) { return bank.has(name); }});
    loader.addDirectory(assets + "/content");
    SymbolLibrary library;
    ASSERT_TRUE(loader.finish(library)) << loader.errorText();
    ASSERT_NE(library.root(), nullptr);
    EXPECT_NE(registry.find(library.root()->name), nullptr) << "the root symbol binds no behaviour";
}

}  // namespace
}  // namespace tt

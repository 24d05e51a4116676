// Language clips: every "LangCaption_" symbol shows the chosen language when it is created and
// rests there, so that captions created on any page speak the child's language.
#include <gtest/gtest.h>

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "shell/language_clip.h"
#include "shell/shell_behaviours.h"
#include "shell_app.h"

namespace tt {
namespace {

// FrameLang is set before the jump to frame 126, so a title created there finds the language
// already chosen; set afterwards, the value would come too late for a clip that reads it on
// creation.
TEST(LanguageClip, ShowsTheChosenLanguageWhenCreatedAndRests) {
    for (int language : {0, 1, 2, 3}) {
        ShellApp app;
        app.tick(2);
        app.root().fields().setInt("FrameLang", language);
        app.root().gotoAndStop(126);
        Clip* title = app.clip("title");
        ASSERT_NE(title, nullptr);
        // With 0, no language chosen, the title stands on frame 1, the same frame as language 1; 2
        // and 3 give frames 2 and 3.
        EXPECT_EQ(title->currentFrame(), language == 0 ? 1 : language) << "language " << language;
        app.tick(5);
        EXPECT_EQ(title->currentFrame(), language == 0 ? 1 : language) << "it rests";
        EXPECT_FALSE(title->isPlaying());
    }
}

TEST(LanguageClip, BindsByPrefixWithExactNamesFirst) {
    BehaviourRegistry registry;
    registerShellBehaviours(registry);
    const BehaviourEntry* caption = registry.find("LangCaption_Anything");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->className, LanguageClip::ClassPrefix);
    // The prefix ends in an underscore, so the bare name does not match, and a match must begin at
    // the first character.
    EXPECT_EQ(registry.find("LangCaption"), nullptr);
    EXPECT_EQ(registry.find("XLangCaption_A"), nullptr);
    registry.add({"LangCaption_Special", nullptr, {}});
    EXPECT_EQ(registry.find("LangCaption_Special")->className, "LangCaption_Special");
    // "LangCaption_Sx" now fits two prefixes, "LangCaption_" and "LangCaption_S", and has no exact
    // entry to settle it.
    registry.addPrefix({"LangCaption_S", nullptr, {}});
    EXPECT_EQ(registry.find("LangCaption_Sx")->className, "LangCaption_S") << "the longer prefix wins";
}

}  // namespace
}  // namespace tt

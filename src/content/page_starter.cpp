/*
 * Starts another root child from a timed frame action, using a table row for the target's name and
 * the frame.
 */
#include "content/page_starter.h"

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"

namespace tt {

namespace {

// The reading pages whose story clip starts on its own.
constexpr PageStarterRow kRows[] = {
    {"Art_StoryStarterTrumpet", "story", 12},
    {"Art_StoryStarterSaxophone", "story", 12},
};

}  // namespace

PageStarter::PageStarter(Clip& self, const PageStarterRow& row) : Behaviour(self) {
    const char* target = row.target;
    // When atFrame is the last frame, as 12 is in a 12-frame clip, both actions below fall on it,
    // so the second one also stops the clip itself.
    const bool restsThere = row.atFrame >= self.frameCount();
    self.setFrameAction(self.frameCount(), [this] { this->self().stop(); });
    self.setFrameAction(row.atFrame, [this, target, restsThere] {
        if (restsThere) this->self().stop();
        if (Clip* clip = root().childClip(target)) clip->playFrom(2);
    });
}

void registerPageStarters(BehaviourRegistry& registry) { registerFamily<PageStarter>(registry, kRows); }

}  // namespace tt

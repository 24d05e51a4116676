/*
 * Chooses a caption's frame from the root's FrameLang when its frame 1 action runs.
 */
#include "content/lang_caption.h"

#include <string_view>

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/family.h"

namespace tt {

namespace {
constexpr std::string_view kPrefix = "LangCaption_";
}

LangCaption::LangCaption(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] {
        Clip& clip = this->self();
        clip.stop();
        const int lang = root().fields().getInt("FrameLang");
        // A value outside 1 to 3, or past the clip's last frame, leaves the caption stopped on
        // frame 1.
        if (lang >= 1 && lang <= 3 && lang <= clip.frameCount()) {
            clip.showFrame(lang);
        }
    });
}

void registerLangCaptions(BehaviourRegistry& registry) {
    registerPrefixBehaviour<LangCaption>(registry, std::string(kPrefix));
}

}  // namespace tt

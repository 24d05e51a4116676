/*
 * Settles a caption on its language's frame from a script on its frame 1.
 */
#include "shell/language_clip.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"

namespace tt {

LanguageClip::LanguageClip(Clip& self) : Behaviour(self) {
    self.addFrameScript(1, [this] {
        Clip& clip = this->self();
        const int language = root().fields().getInt("FrameLang");
        // With 0 or 1, or a clip too short for the language, it rests on frame 1.
        if (language >= 2 && language <= 3 && language <= clip.totalFrames())
            clip.gotoAndStop(language);
        else
            clip.stop();
    });
}

}  // namespace tt

/*
 * One table ties each language to a selector frame and the two root clips that frame hides; the
 * constructor turns its rows into frame actions, and frameOf searches it.
 */
#include "shell/text_selector.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"

namespace tt {

namespace {

struct SelectorFrame {
    int language;
    int frame;
    const char* hide[2];  // the text clips of the root that the frame hides
};

constexpr SelectorFrame kFrames[] = {
    {.language = 1, .frame = 2, .hide = {"en", "fr"}},
    {.language = 2, .frame = 3, .hide = {"ar", "fr"}},
    {.language = 3, .frame = 4, .hide = {"en", "ar"}},
};

}  // namespace

TextSelector::TextSelector(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] { this->self().stop(); });
    for (const SelectorFrame& f : kFrames) {
        // f may be captured by reference because it names an element of kFrames, whose static
        // storage outlives the constructor.
        self.setFrameAction(f.frame, [this, &f] {
            this->self().stop();
            Root& r = root();
            for (const char* name : f.hide)
                if (DisplayObject* text = r.child(name)) text->setVisible(false);
        });
    }
}

int TextSelector::frameOf(int language) {
    for (const SelectorFrame& f : kFrames)
        if (f.language == language) return f.frame;
    return 0;
}

}  // namespace tt

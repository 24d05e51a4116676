#include "shell/text_selector.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"

namespace tt {

TextSelector::TextSelector(Clip& self) : Behaviour(self) {
    struct Frame {
        int frame;
        const char* hide[2];
    };
    static const Frame frames[] = {{2, {"en", "fr"}}, {3, {"ar", "fr"}}, {4, {"en", "ar"}}};
    self.setFrameAction(1, [this] { this->self().stop(); });
    for (const Frame& f : frames) {
        self.setFrameAction(f.frame, [this, &f] {
            this->self().stop();
            Root& r = root();
            for (const char* name : f.hide)
                if (DisplayObject* text = r.child(name)) text->setVisible(false);
        });
    }
}

}  // namespace tt

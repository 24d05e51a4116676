/*
 * The choice is made when frame 1 runs, not at construction: reading 55 replaces it with 11, so
 * the next panel jumps to the label.
 */
#include "shell/wait_panel.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"

namespace tt {

WaitPanel::WaitPanel(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] {
        Fields& shared = root().fields();
        if (shared.getInt("waitPanelSFast") == 55)
            shared.setInt("waitPanelSFast", 11);
        else
            this->self().showFrame(WaitLabel);
    });
    self.setFrameAction(LastPlayedFrame, [this] { this->self().stop(); });
}

}  // namespace tt

#include "shell/wait_panel.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"

namespace tt {

WaitPanel::WaitPanel(Clip& self) : Behaviour(self) {
    self.addFrameScript(1, [this] {
        Fields& shared = root().fields();
        if (shared.getInt("waitPanelSFast") == 55)
            shared.setInt("waitPanelSFast", 11);
        else
            this->self().gotoAndStop(WaitLabel);
    });
    self.addFrameScript(LastPlayedFrame, [this] { this->self().stop(); });
}

}  // namespace tt

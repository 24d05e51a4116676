#pragma once

#include "platform/display/behaviour.h"

namespace tt {

// The wait panel: the first one created after a main menu visit (waitPanelSFast 55) plays its
// frames 1 to 19 and marks the field used (11); any other rests on "EXitPanelWait".
class WaitPanel : public Behaviour {
public:
    static constexpr const char* ClassName = "SymbolWiteP_277";
    static constexpr const char* WaitLabel = "EXitPanelWait";
    static constexpr int LastPlayedFrame = 19;
    explicit WaitPanel(Clip& self);
};

}  // namespace tt

#pragma once

#include "platform/display/behaviour.h"

namespace tt {

// A looping clip whose `p1_Button` opens the maker's developer page on a press. Its loop comes to
// rest on its frame 1 once the screen has gone untouched for RestAfter ticks.
class MoreAppsButton : public Behaviour {
public:
    static constexpr int RestAfter = 96;  // 4 s
    static constexpr const char* ClassName = "SymbolSFA_109";
    static constexpr const char* Target = "p1_Button";
    explicit MoreAppsButton(Clip& self);
};

}  // namespace tt

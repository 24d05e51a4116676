#pragma once

#include "platform/display/behaviour.h"

namespace tt {

// A looping clip whose `p1_Button` opens the maker's developer page on a press.
class MoreAppsButton : public Behaviour {
public:
    static constexpr const char* ClassName = "SymbolSFA_109";
    static constexpr const char* Target = "p1_Button";
    explicit MoreAppsButton(Clip& self);
};

}  // namespace tt

#pragma once

#include "platform/display/behaviour.h"
#include "shell/nav_button_row.h"

namespace tt {

// A button clip that moves the root when its hit target `a` is clicked: stop all sounds, set the
// language, ask for the interstitial, jump, as its row says. One that plays its own frames comes to
// rest on its frame 1 once the screen has gone untouched for RestAfter ticks.
class NavButton : public Behaviour {
public:
    static constexpr const char* HitTarget = "a";
    static constexpr int RestAfter = 96;  // 4 s

    NavButton(Clip& self, const NavButtonRow& row);
    const NavButtonRow& row() const { return m_row; }

private:
    void onClick();

    const NavButtonRow& m_row;  // a row of navButtonRows(), which outlives every clip
};

}  // namespace tt

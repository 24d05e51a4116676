#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

// A lamp in a page button: a clip that shows its frame 1 (off) and, while the root rests on the
// page that the navigation button around it shows, its frame 2 (lit), so that a child who cannot
// read the page's number sees which page of the row is open. It looks when it is created: a row
// placed on each page comes afresh with every page turn.
class PageLamp : public Behaviour {
public:
    static constexpr const char* Prefix = "PageLamp_";
    explicit PageLamp(Clip& self);

    // Whether the root rests on the page that the button around `self` shows; false for none.
    static bool onItsPage(const Clip& self, const Root& root);
};

// Binds every symbol whose name starts with Prefix to PageLamp.
void registerPageLamps(BehaviourRegistry& registry);

}  // namespace tt

#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct PageStarterRow {
    const char* className;
    const char* target;  // instance name of a root child
    int atFrame;         // the starter's frame that plays it
};

// A clip with nothing to tap that opens a page's show by itself: a moment after the page appears
// (at its own frame atFrame) it plays the root child `target` from frame 2, then rests on its last
// frame until the page is left.
class PageStarter : public Behaviour {
public:
    PageStarter(Clip& self, const PageStarterRow& row);
};

void registerPageStarters(BehaviourRegistry& registry);

}  // namespace tt

#pragma once

#include <functional>
#include <string>

#include "geometry.h"

namespace tt {

class DisplayObject;

enum class EventType {
    Press,    // pointer down
    Release,  // pointer up
    Click,    // press and release on the same object
    Move,     // pointer moved (whole stage and objects under the pointer)
    Leave,    // pointer left the stage (whole stage only)
    Enter,    // pointer came back onto the stage (whole stage only)
    Added,    // the object was added to the display (not bubbled)
};

struct PointerEvent {
    EventType type = EventType::Press;
    Point stage;                            // stage coordinates
    DisplayObject* target = nullptr;        // object hit; null for a stage-only event
    DisplayObject* currentTarget = nullptr; // object whose listener runs; null at the stage
    bool propagationStopped = false;

    void stopPropagation() { propagationStopped = true; }
};

enum class Key { Back, Menu, Other };

struct KeyEvent {
    Key key = Key::Other;
    std::string text;  // for Other: the key's name or character, e.g. "a"
    bool defaultPrevented = false;
    bool propagationStopped = false;

    void preventDefault() { defaultPrevented = true; }
    void stopImmediatePropagation() { propagationStopped = true; }
};

using PointerHandler = std::function<void(PointerEvent&)>;
using KeyHandler = std::function<void(KeyEvent&)>;

}  // namespace tt

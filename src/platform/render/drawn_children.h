#pragma once

#include <memory>
#include <vector>

#include "platform/display/button.h"
#include "platform/display/display_object.h"

namespace tt {

// The children that an object draws, in drawing order: a button's are those of its current state.
inline const std::vector<std::shared_ptr<DisplayObject>>& drawnChildren(const DisplayObject& o) {
    if (o.type() == DisplayObject::Type::Button) {
        const auto& b = static_cast<const Button&>(o);
        return b.stateChildren(b.state());
    }
    return o.children();
}

}  // namespace tt

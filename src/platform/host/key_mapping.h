#pragma once

#include <QString>

#include "platform/display/events.h"

namespace tt {

// A desktop key as the app sees it: Escape (or a device Back key) is Back, the Menu key or F2 is
// Menu, anything else an ordinary key named by its character or, without one, its key name in
// lower case ("a", "left", "f5").
KeyEvent keyEventFor(int qtKey, const QString& text);

}  // namespace tt

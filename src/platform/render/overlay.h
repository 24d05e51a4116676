#pragma once

#include <cstdint>

#include "platform/display/geometry.h"

class QPainter;

namespace tt {

// Something the device draws over the stage and that may take the pointer before the app does
// (the simulated advert banner and interstitial). Painted in stage coordinates after the tree.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void paint(QPainter& painter) const = 0;
    // True when the press at p (stage coordinates) is taken by the overlay and must not reach the app.
    virtual bool pointerPress(Point p) = 0;
    // True while the overlay covers the whole stage (no input reaches the app).
    virtual bool coversStage() const = 0;
    // True while what paint() draws hides the whole stage: nothing of it shows through, so the
    // stage under it is neither drawn nor ticked.
    virtual bool hidesStage() const { return false; }
    // True when the device's Back key is taken by the overlay (a full-screen advert closes on
    // Back, as on Android) and must not reach the app.
    virtual bool backKey() { return false; }
    // Grows whenever what paint() draws changes.
    virtual std::uint64_t revision() const = 0;
};

}  // namespace tt

#pragma once

#include <string_view>

#include <QRectF>

namespace tt {

class DisplayObject;

// Told about every piece the renderer draws, in drawing order, with where it lands in device
// pixels: "shape", "svg", "image", "text", "bitmap" for leaves; "layer" when an object is drawn
// through an offscreen layer (filters, colour transform, cache, mask), "cached" when a kept layer
// is reused, "mask" when a layer is cut by its mask. For tests and for finding what a screen costs.
class RenderRecorder {
public:
    virtual ~RenderRecorder() = default;
    virtual void drawn(const DisplayObject& object, std::string_view what, const QRectF& deviceBounds) = 0;
};

}  // namespace tt

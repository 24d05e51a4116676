#pragma once

#include <memory>

#include "display_object.h"
#include "surface.h"

namespace tt {

// A leaf that shows a pixel surface at one unit per pixel (scale it to resize).
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<Surface> surface);
    const std::shared_ptr<Surface>& surface() const { return m_surface; }

    Rect localBounds() const override;
    bool hitTestLocal(Point local) const override;

private:
    std::shared_ptr<Surface> m_surface;
};

}  // namespace tt

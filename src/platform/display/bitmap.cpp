/*
 * Sizes and hit-tests a picture by its surface's pixel rectangle alone, so see-through pixels take
 * hits as solid ones do.
 */
#include "bitmap.h"

namespace tt {

Bitmap::Bitmap(std::shared_ptr<Surface> surface) : DisplayObject(Type::Bitmap), m_surface(std::move(surface)) {}

Rect Bitmap::localBounds() const {
    if (!m_surface) return {};
    return {0, 0, static_cast<double>(m_surface->width()), static_cast<double>(m_surface->height())};
}

bool Bitmap::hitTestLocal(Point local) const {
    return localBounds().contains(local);
}

}  // namespace tt

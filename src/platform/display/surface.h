#pragma once

#include <cstdint>
#include <memory>

#include "geometry.h"
#include "graphic.h"

namespace tt {

enum class BlendMode {
    Normal,  // source over
    Erase,   // destination alpha *= (1 - source alpha)
};

// A pixel surface, 32-bit with alpha, in stage units (one pixel per unit).
class Surface {
public:
    virtual ~Surface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void fill(Argb color) = 0;
    virtual void drawPath(const VectorPath& path) = 0;
    virtual void drawSurface(const Surface& source, BlendMode mode) = 0;
    // The same two, limited to the pixels that `area` (stage units) touches; the rest is left as
    // it is. Drawing a source into an area takes the source's pixels at the same place.
    virtual void fillRect(const Rect& area, Argb color) = 0;
    virtual void drawSurfaceIn(const Surface& source, BlendMode mode, const Rect& area) = 0;
    virtual Argb pixel(int x, int y) const = 0;
    // Grows on every change, so that caches know when to refresh.
    virtual std::uint64_t revision() const = 0;
};

class SurfaceFactory {
public:
    virtual ~SurfaceFactory() = default;
    virtual std::shared_ptr<Surface> create(int width, int height, Argb fill) = 0;
};

}  // namespace tt

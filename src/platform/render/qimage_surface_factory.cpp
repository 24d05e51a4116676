/*
 * Creates surfaces at one shared resolution; a change reaches only surfaces created afterwards,
 * and a value that is not finite falls back to 1.
 */
#include "qimage_surface_factory.h"

#include <algorithm>
#include <cmath>

#include "qimage_surface.h"

namespace tt {

std::shared_ptr<Surface> QImageSurfaceFactory::create(int width, int height, Argb fill) {
    return std::make_shared<QImageSurface>(width, height, fill, m_resolution);
}

void QImageSurfaceFactory::setResolution(double pixelsPerUnit) {
    m_resolution = std::isfinite(pixelsPerUnit) ? std::clamp(pixelsPerUnit, 1.0, 4.0) : 1.0;
}

}  // namespace tt

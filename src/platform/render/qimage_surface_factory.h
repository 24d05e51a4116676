#pragma once

#include "platform/display/surface.h"

namespace tt {

// Makes QImageSurfaces at the current resolution (pixels per stage unit); the host sets it to
// its device scale so that surfaces are as sharp as the vector art around them.
class QImageSurfaceFactory : public SurfaceFactory {
public:
    std::shared_ptr<Surface> create(int width, int height, Argb fill) override;

    double resolution() const { return m_resolution; }
    void setResolution(double pixelsPerUnit);  // clamped to 1 .. 4

private:
    double m_resolution = 1;
};

}  // namespace tt

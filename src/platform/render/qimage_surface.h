#pragma once

#include <QImage>

#include "platform/display/surface.h"

namespace tt {

// A pixel surface backed by a premultiplied QImage. Sizes and coordinates are in stage units; the
// image holds `resolution` pixels per unit, so that what is drawn into it stays sharp when the
// stage is shown larger than 800 x 480.
class QImageSurface : public Surface {
public:
    static constexpr int MaxSide = 8192;  // pixels; larger requests make an empty surface

    QImageSurface(int width, int height, Argb fill, double resolution = 1);
    // A decoded picture at one pixel per unit (empty past MaxSide).
    explicit QImageSurface(const QImage& picture);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void fill(Argb color) override;
    void drawPath(const VectorPath& path) override;
    void drawSurface(const Surface& source, BlendMode mode) override;
    void fillRect(const Rect& area, Argb color) override;
    void drawSurfaceIn(const Surface& source, BlendMode mode, const Rect& area) override;
    Argb pixel(int x, int y) const override;  // not premultiplied; 0 outside
    std::uint64_t revision() const override { return m_revision; }

    double resolution() const { return m_resolution; }
    const QImage& image() const { return m_image; }

private:
    QRect pixelsOf(const Rect& area) const;  // the image's pixels that area touches, within the image
    void blend(const Surface& source, BlendMode mode, const QRect* pixels);

    int m_width = 0;
    int m_height = 0;
    double m_resolution = 1;
    QImage m_image;
    std::uint64_t m_revision = 1;
};

}  // namespace tt

/*
 * Pairs one owned image with a counter that the three drawing calls raise and reading leaves
 * alone.
 */
#pragma once

#include <QImage>
#include <cstdint>

#include "platform/display/surface.h"

namespace tt {

// A pixel surface over a QImage (premultiplied ARGB), for downloaded pictures.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(const QImage& image);

    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    void fill(Argb color) override;
    void drawPath(const VectorPath& path) override;
    void drawSurface(const Surface& source, BlendMode mode) override;
    Argb pixel(int x, int y) const override;
    std::uint64_t revision() const override { return m_revision; }

    // A live reference: later drawing shows through it, so copy the QImage to keep a snapshot.
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    // Goes up even when a drawing call changes no pixel.
    std::uint64_t m_revision = 1;
};

}  // namespace tt

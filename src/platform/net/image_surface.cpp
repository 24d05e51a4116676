/*
 * Draws into a QImage held premultiplied, while colours come in and go out as plain ARGB; each
 * drawing call ends by raising the revision.
 */
#include "image_surface.h"

#include <QPainter>
#include <QPainterPath>

namespace tt {

ImageSurface::ImageSurface(const QImage& image)
    : m_image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

void ImageSurface::fill(Argb color) {
    m_image.fill(QColor::fromRgba(color));
    ++m_revision;
}

void ImageSurface::drawPath(const VectorPath& path) {
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Qt::PenCapStyle cap = path.roundCapsAndJoins ? Qt::RoundCap : Qt::FlatCap;
    const Qt::PenJoinStyle join = path.roundCapsAndJoins ? Qt::RoundJoin : Qt::MiterJoin;
    painter.setPen(QPen(QColor::fromRgba(path.color), path.thickness, Qt::SolidLine, cap, join));
    for (const auto& s : path.segments) painter.drawLine(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y));
    ++m_revision;
}

void ImageSurface::drawSurface(const Surface& source, BlendMode mode) {
    QImage other;
    if (const auto* img = dynamic_cast<const ImageSurface*>(&source)) {
        // This shares the pixel data; painting then detaches m_image, so a surface drawn onto
        // itself still reads its old pixels.
        other = img->image();
    } else {
        other = QImage(source.width(), source.height(), QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) other.setPixel(x, y, source.pixel(x, y));
    }
    QPainter painter(&m_image);
    // Erase scales what is there by one minus the source's alpha and ignores its colour: alpha 255
    // clears a pixel, 0 leaves it.
    painter.setCompositionMode(mode == BlendMode::Erase ? QPainter::CompositionMode_DestinationOut
                                                        : QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, other);
    ++m_revision;
}

Argb ImageSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return 0;
    // Half-transparent red is stored as 0x80800000 and returned as 0x80FF0000.
    return qUnpremultiply(m_image.pixel(x, y));
}

}  // namespace tt

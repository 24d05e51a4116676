/*
 * Recolours an image in place: the pixel format is settled first, then a full tint is filled by
 * the painter in one call, and other transforms go pixel by pixel.
 */
#include "colour_pixels.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace tt {

namespace {

int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

bool isFullTint(const ColorTransform& ct) {
    return ct.rm == 0 && ct.gm == 0 && ct.bm == 0 && ct.am == 1 && ct.ao == 0;
}

void applyColorTransform(QImage& layer, const ColorTransform& ct) {
    if (layer.isNull() || ct.isIdentity()) return;
    if (layer.format() != QImage::Format_ARGB32_Premultiplied) {
        layer = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (isFullTint(ct)) {
        // The layer's alpha, filled with one colour.
        QPainter p(&layer);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn scales the opaque fill by the alpha already in each pixel, so soft edges stay
        // soft and empty pixels stay empty.
        p.fillRect(layer.rect(), QColor(channel(ct.ro), channel(ct.go), channel(ct.bo)));
        return;
    }
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            const QRgb c = qUnpremultiply(line[x]);
            // Clamping comes before premultiplying: red 200 with multiplier 1.5 and offset 0 gives
            // 300, stored as 255.
            line[x] = qPremultiply(qRgba(channel(qRed(c) * ct.rm + ct.ro), channel(qGreen(c) * ct.gm + ct.go),
                                         channel(qBlue(c) * ct.bm + ct.bo), channel(qAlpha(c) * ct.am + ct.ao)));
        }
    }
}

}  // namespace tt

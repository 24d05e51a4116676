/*
 * Computes the scale and margins that fit the stage into a device area, and converts between the
 * two.
 */
#include "letterbox.h"

#include <algorithm>

namespace tt {

Letterbox Letterbox::fit(QSizeF device, double stageWidth, double stageHeight) {
    Letterbox l;
    if (device.width() <= 0 || device.height() <= 0 || stageWidth <= 0 || stageHeight <= 0) return l;
    // The tighter side decides: 1920 x 1080 for an 800 x 480 stage gives min(2.4, 2.25) = 2.25, so
    // 1800 wide with 60 of margin left and right.
    l.scale = std::min(device.width() / stageWidth, device.height() / stageHeight);
    l.offset = QPointF((device.width() - stageWidth * l.scale) / 2, (device.height() - stageHeight * l.scale) / 2);
    return l;
}

Point Letterbox::toStage(QPointF device) const {
    return {(device.x() - offset.x()) / scale, (device.y() - offset.y()) / scale};
}

QRectF Letterbox::stageArea(double stageWidth, double stageHeight) const {
    return QRectF(offset, QSizeF(stageWidth * scale, stageHeight * scale));
}

}  // namespace tt

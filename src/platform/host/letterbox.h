#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include "platform/display/geometry.h"

namespace tt {

// The stage fitted into a device area with its aspect ratio kept and centred; the rest of the
// area is margin. Device units are the device's real pixels.
struct Letterbox {
    double scale = 1;  // device pixels per stage unit
    QPointF offset;    // device position of the stage's origin

    static Letterbox fit(QSizeF device, double stageWidth, double stageHeight);
    QTransform stageToDevice() const { return QTransform(scale, 0, 0, scale, offset.x(), offset.y()); }
    Point toStage(QPointF device) const;
    QRectF stageArea(double stageWidth, double stageHeight) const;
};

}  // namespace tt

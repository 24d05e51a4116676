#pragma once

#include <vector>

#include <QImage>

#include "platform/display/graphic.h"

namespace tt {

// Filters work on a layer of device pixels (premultiplied ARGB) that holds the object with room
// around it; `scale` is device pixels per stage unit, so blur and distance keep their stage size.
// The angle is in degrees, clockwise from the x axis (45: down and to the right).
QImage applyFilter(const QImage& layer, const Filter& filter, double scale);

// Device pixels a layer must have around the object for the filters to fit in it.
int filterMargin(const std::vector<Filter>& filters, double scale);

}  // namespace tt

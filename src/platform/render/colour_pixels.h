#pragma once

#include <QImage>

#include "platform/display/graphic.h"

namespace tt {

// Applies a colour transform to every drawn pixel of a premultiplied layer: each channel of the
// unpremultiplied colour becomes channel * multiplier + offset, clamped to 0..255. Pixels with no
// alpha are left empty, so offsets colour the object and not the space around it.
void applyColorTransform(QImage& layer, const ColorTransform& ct);

// A full tint (colour multipliers 0, alpha kept): every pixel takes the offsets' colour.
bool isFullTint(const ColorTransform& ct);

}  // namespace tt

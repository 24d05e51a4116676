#pragma once

#include <QImage>
#include <QSize>
#include <string>

class QByteArray;

namespace tt {

// Decodes a downloaded PNG, JPEG or GIF picture of at most maxSide x maxSide pixels. The size is
// read from the picture's header and refused before any pixel is decoded. A side larger than
// fit's is decoded at fit's (a side of 0: as it is), so that a picture takes the memory of the
// size it is shown at. On failure: a null image and a reason in error.
QImage decodePicture(const QByteArray& bytes, int maxSide, QSize fit, std::string& error);

}  // namespace tt

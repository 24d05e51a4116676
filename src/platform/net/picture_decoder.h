#pragma once

#include <QImage>
#include <string>

class QByteArray;

namespace tt {

// Decodes a downloaded PNG, JPEG or GIF picture of at most maxSide x maxSide pixels. The size is
// read from the picture's header before any pixel is decoded. On failure: a null image and a
// reason in error.
QImage decodePicture(const QByteArray& bytes, int maxSide, std::string& error);

}  // namespace tt

#pragma once

#include <QByteArray>
#include <QImage>

namespace tt::test {

// The bytes of image saved in format ("PNG", "JPG"), as a server would send them.
QByteArray encodeImage(const QImage& image, const char* format);

}  // namespace tt::test

/*
 * Encodes an image in memory by letting QImage write through a QBuffer into the returned array.
 */
#include "picture_bytes.h"

#include <QBuffer>

namespace tt::test {

QByteArray encodeImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace tt::test

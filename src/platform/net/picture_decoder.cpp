/*
 * Turns downloaded bytes into an image through a chain of checks that leaves the costly step,
 * decoding, until near the end. Format and size come from the reader, a JPEG's end marker from the
 * raw bytes, and then the pixels are decoded, scaled down where fit asks for it. The first check
 * that fails fills error and returns a null image; on success error is left as it was.
 */
#include "picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>

namespace tt {

namespace {

// A JPEG cut short still decodes (the missing rows come out grey), so its end marker is checked.
bool jpegIsComplete(const QByteArray& bytes) {
    qsizetype end = bytes.size();
    // Padding after the marker is passed over: FF D9 00 0A still counts as complete.
    while (end > 0) {
        const auto c = static_cast<unsigned char>(bytes[end - 1]);
        if (c != 0x00 && c != '\r' && c != '\n' && c != ' ') break;
        --end;
    }
    return end >= 4 && static_cast<unsigned char>(bytes[end - 2]) == 0xFF &&
           static_cast<unsigned char>(bytes[end - 1]) == 0xD9;
}

}  // namespace

QImage decodePicture(const QByteArray& bytes, int maxSide, QSize fit, std::string& error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);

    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "gif") {
        error = format.isEmpty() ? "not a picture" : "unsupported picture format " + format.toStdString();
        return {};
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        error = "picture without a size";
        return {};
    }
    if (size.width() > maxSide || size.height() > maxSide) {
        error = "picture too large: " + std::to_string(size.width()) + " x " + std::to_string(size.height());
        return {};
    }
    if (format == "jpeg" && !jpegIsComplete(bytes)) {
        error = "picture cut short";
        return {};
    }
    // Each side is capped separately and never enlarged: 400 x 300 with a fit of 100 x 0 decodes
    // at 100 x 300.
    const QSize decoded(fit.width() > 0 ? std::min(fit.width(), size.width()) : size.width(),
                        fit.height() > 0 ? std::min(fit.height(), size.height()) : size.height());
    if (decoded != size) reader.setScaledSize(decoded);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        error = "undecodable picture: " + reader.errorString().toStdString();
        return {};
    }
    // The header's size is only a claim, so the decoded image is measured again.
    if (image.width() > std::min(maxSide, decoded.width()) ||
        image.height() > std::min(maxSide, decoded.height())) {
        error = "picture larger than its header said";
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace tt

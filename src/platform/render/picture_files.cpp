/*
 * Loads pictures by name, once each, reading the whole file into memory under a size limit before
 * Qt parses the bytes. svg and image share the path lookup and the reporting, and each keeps its
 * results in its own map, failures included, so a file that failed is not read again. Returned
 * pointers belong to this object.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

#include "platform/display/files/asset_file.h"

namespace tt {

PictureFiles::PictureFiles(std::string assetDir, Log log)
    : m_assetDir(std::move(assetDir)), m_log(std::move(log)) {}

PictureFiles::~PictureFiles() = default;

std::string PictureFiles::resolve(const std::string& file) const {
    if (m_assetDir.empty() || QFileInfo(QString::fromStdString(file)).isAbsolute()) return file;
    if (QFileInfo::exists(QString::fromStdString(file))) return file;
    // The joined path is not checked here; a missing file shows up when it is read.
    return m_assetDir + "/" + file;
}

void PictureFiles::reportOnce(const std::string& file, const std::string& what) {
    // The name is marked as reported even when no log function is set.
    if (m_reported.insert(file).second && m_log) m_log("picture " + file + ": " + what);
}

QSvgRenderer* PictureFiles::svg(const std::string& file) {
    auto it = m_svgs.find(file);
    if (it == m_svgs.end()) {
        const std::string path = resolve(file);
        auto r = std::make_unique<QSvgRenderer>();
        std::string bytes, why;
        if (!files::readRegularFile(path, files::kMaxPictureBytes, bytes, why)) {
            // Compares the reader's message text, so the wording must match exactly for the
            // friendlier line to appear.
            reportOnce(file, why == "no such file" ? "file not found" : why);
            r.reset();
        } else if (!r->load(QByteArray::fromStdString(bytes)) || !r->isValid() || r->viewBoxF().isEmpty()) {
            reportOnce(file, "not a usable SVG picture");
            r.reset();
        } else {
            r->setAspectRatioMode(Qt::KeepAspectRatio);
        }
        it = m_svgs.emplace(file, std::move(r)).first;
    }
    return it->second.get();
}

const QImage* PictureFiles::image(const std::string& file) {
    auto it = m_images.find(file);
    if (it == m_images.end()) {
        std::string bytes, why;
        QImage img;
        if (!files::readRegularFile(resolve(file), files::kMaxPictureBytes, bytes, why)) {
            reportOnce(file, "cannot be read (" + why + ")");
            // The null image is stored so that the next request returns at once.
            it = m_images.emplace(file, std::move(img)).first;
            return nullptr;
        }
        QByteArray data = QByteArray::fromStdString(bytes);
        // The buffer uses data in place and the reader uses the buffer, so both must stay alive
        // until read() is done.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        // With no file name to go by, the format is detected from the content.
        QImageReader reader(&buffer);
        img = reader.read();
        if (img.isNull()) {
            reportOnce(file, "cannot be read (" + reader.errorString().toStdString() + ")");
        } else {
            // Converted once here instead of at each use.
            img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        it = m_images.emplace(file, std::move(img)).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

}  // namespace tt

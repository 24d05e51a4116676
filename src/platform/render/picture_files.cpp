#include "picture_files.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

namespace tt {

PictureFiles::PictureFiles(std::string assetDir, Log log)
    : m_assetDir(std::move(assetDir)), m_log(std::move(log)) {}

PictureFiles::~PictureFiles() = default;

std::string PictureFiles::resolve(const std::string& file) const {
    if (m_assetDir.empty() || QFileInfo(QString::fromStdString(file)).isAbsolute()) return file;
    if (QFileInfo::exists(QString::fromStdString(file))) return file;
    return m_assetDir + "/" + file;
}

void PictureFiles::reportOnce(const std::string& file, const std::string& what) {
    if (m_reported.insert(file).second && m_log) m_log("picture " + file + ": " + what);
}

QSvgRenderer* PictureFiles::svg(const std::string& file) {
    auto it = m_svgs.find(file);
    if (it == m_svgs.end()) {
        const std::string path = resolve(file);
        auto r = std::make_unique<QSvgRenderer>();
        if (!QFileInfo::exists(QString::fromStdString(path))) {
            reportOnce(file, "file not found");
            r.reset();
        } else if (!r->load(QString::fromStdString(path)) || !r->isValid() || r->viewBoxF().isEmpty()) {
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
        QImageReader reader(QString::fromStdString(resolve(file)));
        QImage img = reader.read();
        if (img.isNull()) {
            reportOnce(file, "cannot be read (" + reader.errorString().toStdString() + ")");
        } else {
            img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        it = m_images.emplace(file, std::move(img)).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

}  // namespace tt

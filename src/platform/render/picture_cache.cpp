/*
 * Keeps loaded pictures and finished drawings so that they are not made again for each use. svg
 * and image load a file on first request and store failures as null entries, so a bad file is not
 * tried twice. raster looks for a drawing of the same key, size and sub-pixel position, and
 * otherwise has the caller's function paint one, dropping the least recently used to make room.
 * Returned pointers belong to the cache, and a raster's holds only until a later raster call
 * evicts it. There is no locking.
 */
#include "picture_cache.h"

#include <cmath>

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace tt {

PictureCache::PictureCache(std::string assetDir, Log log) : m_assetDir(std::move(assetDir)), m_log(std::move(log)) {}

PictureCache::~PictureCache() = default;

std::string PictureCache::resolve(const std::string& file) const {
    if (m_assetDir.empty() || QFileInfo(QString::fromStdString(file)).isAbsolute()) return file;
    // A relative name that exists from the working directory wins over the asset folder.
    if (QFileInfo::exists(QString::fromStdString(file))) return file;
    return m_assetDir + "/" + file;
}

void PictureCache::reportOnce(const std::string& file, const std::string& what) {
    // One line per file, whatever the problem: if svg and image both fail on the same name, only
    // the first is logged.
    if (m_reported.insert(file).second && m_log) m_log("picture " + file + ": " + what);
}

QSvgRenderer* PictureCache::svg(const std::string& file) {
    // Keyed by the name as given, not the resolved path, so two spellings of one file load twice.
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

const QImage* PictureCache::image(const std::string& file) {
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
    // The address stays good when the map grows, because unordered_map does not move its elements.
    return it->second.isNull() ? nullptr : &it->second;
}

const QImage* PictureCache::raster(const std::string& key, const QRectF& deviceBox, const Draw& draw,
                                   QPoint& origin, bool create) {
    if (!deviceBox.isValid() || deviceBox.width() > 8192 || deviceBox.height() > 8192) return nullptr;
    // Checked before the casts to int below, which need a finite value in range.
    if (!std::isfinite(deviceBox.x()) || !std::isfinite(deviceBox.y()) || std::fabs(deviceBox.x()) > 1e6 ||
        std::fabs(deviceBox.y()) > 1e6) {
        return nullptr;
    }
    // Quarter pixels: the image keeps the box's position within its first pixel.
    auto quarter = [](double v) { return static_cast<long>(std::lround(v * 4)); };
    // floor, not truncation: x = -0.3 gives origin -1 and 0.7 inside the image, where truncation
    // would leave -0.3 outside it.
    origin = QPoint(static_cast<int>(std::floor(deviceBox.x())), static_cast<int>(std::floor(deviceBox.y())));
    const QRectF inImage = deviceBox.translated(-origin);
    // Only the fraction of the position enters the key: boxes at x 10.3 and 57.2 both round to one
    // quarter and can share a drawing. Whatever else changes the look must be in the caller's key.
    const std::string full = key + '|' + std::to_string(quarter(inImage.x())) + ',' + std::to_string(quarter(inImage.y())) +
                             ',' + std::to_string(quarter(inImage.width())) + ',' + std::to_string(quarter(inImage.height()));
    auto it = m_rasters.find(full);
    if (it != m_rasters.end()) {
        // splice moves the node without invalidating the iterator stored in the entry.
        m_rasterUse.splice(m_rasterUse.begin(), m_rasterUse, it->second.use);
        return &it->second.image;
    }
    if (!create) return nullptr;
    // The extra pixel leaves room at the far edges: 0.3 plus a width of 20 ends at 20.3, giving 22
    // pixels.
    QImage img(static_cast<int>(std::ceil(inImage.right())) + 1, static_cast<int>(std::ceil(inImage.bottom())) + 1,
               QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return nullptr;
    img.fill(Qt::transparent);
    {
        // The painter must end before the image is moved into the cache, hence the inner scope.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p, QTransform::fromTranslate(-origin.x(), -origin.y()));
    }
    const std::string& keyRef = full;
    const std::size_t bytes = img.sizeInBytes();
    // A drawing larger than the whole budget empties the cache and is still kept.
    while (!m_rasterUse.empty() && m_rasterBytes + bytes > RasterBudget) {
        auto last = m_rasters.find(m_rasterUse.back());
        m_rasterBytes -= last->second.image.sizeInBytes();
        m_rasters.erase(last);
        m_rasterUse.pop_back();
    }
    m_rasterUse.push_front(keyRef);
    m_rasterBytes += bytes;
    auto& slot = m_rasters[keyRef];
    slot.image = std::move(img);
    slot.use = m_rasterUse.begin();
    return &slot.image;
}

}  // namespace tt

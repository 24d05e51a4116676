#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include <QImage>

class QPainter;
class QSvgRenderer;

namespace tt {

// Pictures by file, loaded once (SVG renderers, decoded images), and rasters: drawings made once
// at the exact device size and position (to a quarter pixel) where they are shown, kept least
// recently used first out within a byte budget. A file that cannot be read or parsed is reported
// once and then drawn as nothing.
class PictureCache {
public:
    using Log = std::function<void(const std::string&)>;

    PictureCache(std::string assetDir, Log log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    QSvgRenderer* svg(const std::string& file);
    const QImage* image(const std::string& file);
    // A drawing that covers deviceBox (device pixels, any fraction), made by `draw` on first use:
    // it paints in device coordinates through the transform it is given. `origin` receives the
    // whole pixel where the returned image goes. Null when the box is empty or too large, or
    // (create false) when no such drawing is kept yet.
    using Draw = std::function<void(QPainter& painter, const QTransform& deviceToImage)>;
    const QImage* raster(const std::string& key, const QRectF& deviceBox, const Draw& draw, QPoint& origin,
                         bool create = true);

    std::size_t rasterBytes() const { return m_rasterBytes; }
    static constexpr std::size_t RasterBudget = 128u << 20;

private:
    std::string resolve(const std::string& file) const;
    void reportOnce(const std::string& file, const std::string& what);

    struct Raster {
        QImage image;
        std::list<std::string>::iterator use;
    };
    std::string m_assetDir;
    Log m_log;
    std::unordered_map<std::string, std::unique_ptr<QSvgRenderer>> m_svgs;
    std::unordered_map<std::string, QImage> m_images;
    std::unordered_map<std::string, Raster> m_rasters;
    std::list<std::string> m_rasterUse;  // most recent first
    std::size_t m_rasterBytes = 0;
    std::set<std::string> m_reported;
};

}  // namespace tt

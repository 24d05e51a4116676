#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include <QImage>

class QSvgRenderer;

namespace tt {

// Pictures by file, loaded once: SVG renderers and decoded images. A file that cannot be read or
// parsed is reported once and then drawn as nothing.
class PictureFiles {
public:
    using Log = std::function<void(const std::string&)>;

    PictureFiles(std::string assetDir, Log log);
    ~PictureFiles();
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    QSvgRenderer* svg(const std::string& file);
    const QImage* image(const std::string& file);

private:
    std::string resolve(const std::string& file) const;
    void reportOnce(const std::string& file, const std::string& what);

    std::string m_assetDir;
    Log m_log;
    std::unordered_map<std::string, std::unique_ptr<QSvgRenderer>> m_svgs;
    std::unordered_map<std::string, QImage> m_images;
    std::set<std::string> m_reported;
};

}  // namespace tt

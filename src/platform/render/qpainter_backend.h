#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include "picture_files.h"
#include "render_backend.h"
#include "text_painter.h"

class QPainter;

namespace tt {

// The backend over QPainter, at device resolution: shapes and their brushes, SVG pictures,
// decoded images, text (TextPainter), pixel surfaces, and kept pictures as premultiplied QImages.
// A frame draws onto the painter it is begun with, in the device's real pixels (the painter's own
// pixel ratio is undone here); a picture draws onto an image of its own.
class QPainterBackend : public RenderBackend {
public:
    using Log = std::function<void(const std::string&)>;

    // assetDir: where relative picture paths and the fonts folder are found.
    QPainterBackend(std::string assetDir, Log log);
    ~QPainterBackend() override;

    struct Frame {
        PixelRect target;    // the device pixels of the stage on the painter's device
        PixelRect drawable;  // the part of them that the painter's clip lets through
    };
    // Fills the stage white and clips to it, within any clip the painter has. The painter is
    // restored at endFrame. Pictures may also be made with no frame begun.
    Frame beginFrame(QPainter& painter, const Projective& stageToDevice);
    void endFrame();
    // From device pixels to the frame painter's own coordinates.
    const QTransform& frameBase() const { return m_frameBase; }

    Rect shapeOutline(const ShapeDef& shape) override;
    Rect textExtent(const TextDef& style, const std::string& content, bool html) override;
    std::optional<Rect> svgArea(const SvgDef& svg) override;
    int filterMargin(const std::vector<Filter>& filters, double scale) override;

    void drawStageBackground(const Projective& stageToDevice) override;
    void drawShape(const ShapeDef& shape, const Projective& toDevice, double alpha,
                   const ColorTransform& colours) override;
    void drawSvg(const SvgDef& svg, const Projective& toDevice, double alpha) override;
    bool drawImage(const ImageDef& image, const Projective& toDevice, double alpha) override;
    void drawText(const TextDef& style, const std::string& content, bool html, const Projective& toDevice,
                  double alpha) override;
    void drawSurface(const Surface& surface, const Projective& toDevice, double alpha) override;

    bool beginPicture(PictureId id, const PixelRect& area) override;
    void endPicture() override;
    void colourPicture(PictureId id, const ColorTransform& ct) override;
    void filterPicture(PictureId id, const std::vector<Filter>& filters, double scale) override;
    void drawPicture(PictureId id, int x, int y, const Projective& transform, double alpha) override;
    void drawPictureMasked(PictureId id, int x, int y, PictureId mask, const PixelRect& part,
                           double alpha) override;
    void releasePicture(PictureId id) override { m_pictures.erase(id); }

    TextPainter& text() { return m_text; }

private:
    struct Target {
        QPainter* painter;
        QTransform base;  // device pixels to the painter's coordinates
        std::unique_ptr<QPainter> own;
    };
    QPainter& prepare(const Projective& toDevice, double alpha);
    const QPainterPath& pathOf(const ShapeDef& shape);

    Log m_log;
    PictureFiles m_files;
    TextPainter m_text;
    std::unordered_map<const ShapeDef*, QPainterPath> m_paths;
    std::unordered_map<PictureId, QImage> m_pictures;
    std::vector<Target> m_targets;  // the frame (while one is begun), then the pictures being drawn
    QTransform m_frameBase;
};

}  // namespace tt

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QTransform>

namespace tt {

class DisplayObject;
class Overlay;
class RenderRecorder;
class Stage;

// Draws the stage's display tree, then the overlays, with QPainter at device resolution.
// Objects with filters, a colour transform, a mask or bitmap caching go through an offscreen
// layer of device pixels; layers are kept between frames and redrawn only when what they hold
// changes (a revision in their subtree, or a surface's revision). Nothing is drawn between calls.
class Renderer {
public:
    using Log = std::function<void(const std::string&)>;

    // assetDir: where relative picture paths and the fonts folder are found.
    explicit Renderer(std::string assetDir = {}, Log log = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // stageToDevice: stage units to the paint device's pixels (a uniform scale and an offset; the
    // device's own pixel ratio is accounted for here). Fills the stage area white first.
    void render(QPainter& painter, const Stage& stage, const QTransform& stageToDevice);
    // The stage as an image of 800 * scale x 480 * scale pixels.
    QImage renderImage(const Stage& stage, double scale);

    void addOverlay(Overlay* overlay);
    void removeOverlay(Overlay* overlay);
    const std::vector<Overlay*>& overlays() const { return m_overlays; }
    // Changes whenever any overlay's drawing changes.
    std::uint64_t overlaysRevision() const;

    void setRecorder(RenderRecorder* recorder) { m_recorder = recorder; }
    std::uint64_t framesDrawn() const { return m_frames; }
    std::size_t layersKept() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<Overlay*> m_overlays;
    RenderRecorder* m_recorder = nullptr;
    std::uint64_t m_frames = 0;
};

}  // namespace tt

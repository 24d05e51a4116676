#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include <QImage>
#include <QRegion>
#include <QTransform>

namespace tt {

class DisplayObject;
class Overlay;
class RenderRecorder;
class Stage;

// Draws the stage's display tree, then the overlays, with QPainter at device resolution.
// Objects with filters, a colour transform, a mask or bitmap caching go through an offscreen
// layer of device pixels; layers are kept between frames and redrawn only when what they hold
// changes (a revision in their subtree, or a surface's revision). Upright shapes, pictures and
// texts are drawn once at their device size and copied after that. Nothing is drawn between
// calls. The symbol library whose graphics it draws must outlive the renderer.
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

    // Change tracking for a target that keeps what was drawn on it (a window's backing store): on,
    // each render(painter, ...) remembers where every object was drawn and how, and changes()
    // tells the device pixels that differ between that and the stage as it is now: the old and new
    // bounds of every object that moved, changed, came or went, and of every object whose mask
    // changed. Nothing when none did; std::nullopt when everything must be drawn (nothing drawn
    // yet, a new transform, a perspective drawing). A bitmap's pixels are not looked at: code that
    // draws into a surface names the area it changed to the stage. renderImage leaves it alone.
    void setTracksChanges(bool on);
    std::optional<QRegion> changes(const Stage& stage, const QTransform& stageToDevice);

    void addOverlay(Overlay* overlay);
    void removeOverlay(Overlay* overlay);
    const std::vector<Overlay*>& overlays() const { return m_overlays; }
    // Changes whenever any overlay's drawing changes.
    std::uint64_t overlaysRevision() const;

    void setRecorder(RenderRecorder* recorder) { m_recorder = recorder; }
    // Off: clips that ask for bitmap caching are drawn afresh every frame like any other (for
    // measuring what caching saves).
    void setBitmapCaching(bool on);
    // On (a window's drawings, one after another): a clip whose content has not changed for a few
    // drawings is kept as one picture at device resolution until it changes; while something
    // zooms, its last drawing is copied at the new size until the size holds; turned pieces are
    // copied from an upright drawing. Off by default: one-off pictures are drawn exactly.
    void setAutoCaching(bool on);
    // Off: shapes, pictures and text are drawn from their vectors every frame instead of being
    // copied from the drawing made at their device size (for measuring what that saves).
    void setPictureRasters(bool on);
    std::uint64_t framesDrawn() const { return m_frames; }
    std::size_t layersKept() const;
    // Bytes held by the drawings kept at device size and by the layers kept between frames.
    std::size_t keptBytes() const;

private:
    void draw(QPainter& painter, const Stage& stage, const QTransform& stageToDevice);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<Overlay*> m_overlays;
    RenderRecorder* m_recorder = nullptr;
    std::uint64_t m_frames = 0;
};

}  // namespace tt

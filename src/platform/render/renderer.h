#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRegion>
#include <QTransform>

namespace tt {

class CachePolicy;
class DamageTracker;
class Overlay;
class QPainterBackend;
class RenderRecorder;
class Stage;
class TreeDrawer;

// Draws the stage's display tree, then the overlays, with QPainter at device resolution. It joins
// the renderer's parts: the tree is walked by a TreeDrawer, which asks the CachePolicy what to
// keep as pictures and draws through the QPainterBackend; the DamageTracker of the target answers
// what changed since the last drawing. Nothing is drawn between calls. The symbol library whose
// graphics it draws must outlive the renderer.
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
    // each render(painter, ...) is remembered by the damage tracker, and changes() tells the device
    // pixels that differ between that and the stage as it is now (DamageTracker::changes), as a
    // few rectangles: those close together joined. Nothing when none did; std::nullopt when
    // everything must be drawn. renderImage leaves it alone. render() draws a clip of several
    // rectangles one rectangle at a time.
    void setTracksChanges(bool on);
    std::optional<QRegion> changes(const Stage& stage, const QTransform& stageToDevice);
    // The tracker of that target: what the stage reported since the last drawing.
    DamageTracker& damage() { return *m_damage; }
    // True when something was reported or an overlay changed since the last drawing.
    bool needsRedraw() const;

    void addOverlay(Overlay* overlay);
    void removeOverlay(Overlay* overlay);
    const std::vector<Overlay*>& overlays() const { return m_overlays; }
    // Changes whenever any overlay's drawing changes.
    std::uint64_t overlaysRevision() const;

    void setRecorder(RenderRecorder* recorder);
    // Off: clips that ask for bitmap caching are drawn afresh every frame like any other (for
    // measuring what caching saves).
    void setBitmapCaching(bool on);
    // On (a window's drawings, one after another): caching decided from the content
    // (CachePolicy::setAutoCaching). Off by default: one-off pictures are drawn exactly.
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
    std::vector<QRect> passes(QPainter& painter) const;

    std::unique_ptr<QPainterBackend> m_backend;
    std::unique_ptr<CachePolicy> m_policy;
    std::unique_ptr<TreeDrawer> m_drawer;
    std::unique_ptr<DamageTracker> m_damage;
    bool m_tracking = false;
    std::vector<Overlay*> m_overlays;
    std::uint64_t m_frames = 0;
};

}  // namespace tt

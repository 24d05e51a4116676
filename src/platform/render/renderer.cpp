#include "renderer.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "cache_policy.h"
#include "damage_tracker.h"
#include "look_hash.h"
#include "overlay.h"
#include "platform/display/stage.h"
#include "qpainter_backend.h"
#include "render_recorder.h"
#include "tree_drawer.h"

namespace tt {

namespace {

// A clip of many rectangles sends every copy down the painter's slow path: past a few, their
// bounding rectangle draws faster.
constexpr int MaxChangedRects = 4;

Projective fromQ(const QTransform& t) {
    return {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
}

}  // namespace

Renderer::Renderer(std::string assetDir, Log log)
    : m_backend(std::make_unique<QPainterBackend>(std::move(assetDir), std::move(log))),
      m_policy(std::make_unique<CachePolicy>(*m_backend)),
      m_drawer(std::make_unique<TreeDrawer>(*m_backend, *m_policy)),
      m_damage(std::make_unique<DamageTracker>(*m_backend)) {}

Renderer::~Renderer() = default;

void Renderer::render(QPainter& painter, const Stage& stage, const QTransform& stageToDevice) {
    if (m_tracking) m_damage->watch(stage);
    draw(painter, stage, stageToDevice);
    if (m_tracking) m_damage->drawn(stage, fromQ(stageToDevice), overlaysRevision());
}

void Renderer::setTracksChanges(bool on) {
    m_tracking = on;
    m_damage->stopWatching();
}

std::optional<QRegion> Renderer::changes(const Stage& stage, const QTransform& stageToDevice) {
    if (!m_tracking) return std::nullopt;
    m_damage->watch(stage);
    const std::optional<std::vector<PixelRect>> rects =
        m_damage->changes(stage, fromQ(stageToDevice), overlaysRevision());
    if (!rects) return std::nullopt;
    QRegion region;
    for (const PixelRect& r : *rects) region += QRect(r.x, r.y, r.width, r.height);
    if (region.rectCount() > MaxChangedRects) return QRegion(region.boundingRect());
    return region;
}

bool Renderer::needsRedraw() const { return m_damage->needsRedraw(overlaysRevision()); }

void Renderer::draw(QPainter& painter, const Stage& stage, const QTransform& stageToDevice) {
    ++m_frames;
    const Projective toDevice = fromQ(stageToDevice);
    const QPainterBackend::Frame frame = m_backend->beginFrame(painter, toDevice);
    // Nothing of the stage shows under an overlay that hides it: only the overlays are drawn.
    const bool hidden =
        std::any_of(m_overlays.begin(), m_overlays.end(), [](const Overlay* o) { return o->hidesStage(); });
    if (!hidden) m_drawer->draw(stage, TreeDrawer::Frame{m_frames, toDevice, frame.target, frame.drawable});
    for (Overlay* overlay : m_overlays) {
        painter.setTransform(stageToDevice * m_backend->frameBase());
        painter.setOpacity(1);
        painter.save();
        overlay->paint(painter);
        painter.restore();
    }
    m_backend->endFrame();
}

QImage Renderer::renderImage(const Stage& stage, double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    const int w = static_cast<int>(std::lround(Stage::Width * scale));
    const int h = static_cast<int>(std::lround(Stage::Height * scale));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    img.fill(Qt::white);
    QPainter p(&img);
    draw(p, stage, QTransform::fromScale(w / Stage::Width, h / Stage::Height));
    return img;
}

void Renderer::addOverlay(Overlay* overlay) {
    if (overlay && std::find(m_overlays.begin(), m_overlays.end(), overlay) == m_overlays.end()) {
        m_overlays.push_back(overlay);
    }
}

void Renderer::removeOverlay(Overlay* overlay) { std::erase(m_overlays, overlay); }

std::uint64_t Renderer::overlaysRevision() const {
    std::uint64_t h = m_overlays.size();
    for (const Overlay* o : m_overlays) hashIn(h, o->revision());
    return h;
}

void Renderer::setRecorder(RenderRecorder* recorder) {
    if (!recorder) {
        m_drawer->setRecord({});
        return;
    }
    m_drawer->setRecord([recorder](const DisplayObject& o, std::string_view what, const Rect& r) {
        recorder->drawn(o, what, QRectF(r.x, r.y, r.width, r.height));
    });
}

std::size_t Renderer::layersKept() const { return m_policy->layersKept(); }

std::size_t Renderer::keptBytes() const { return m_policy->keptBytes(); }

void Renderer::setPictureRasters(bool on) { m_policy->setLeafDrawings(on); }

void Renderer::setAutoCaching(bool on) { m_policy->setAutoCaching(on); }

void Renderer::setBitmapCaching(bool on) { m_policy->setBitmapCaching(on); }

}  // namespace tt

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

// What changed is drawn one rectangle at a time, each a pass over the tree with a clip of one
// rectangle (a clip of many sends every copy down the painter's slow path). A pass costs a walk of
// the tree, about as much as drawing this many pixels: rectangles closer than that are joined, and
// there are never more than MaxPasses.
constexpr std::int64_t PassPixels = 40'000;
constexpr std::size_t MaxPasses = 8;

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
    for (const PixelRect& r : mergedRects(*rects, MaxPasses, PassPixels))
        region += QRect(r.x, r.y, r.width, r.height);
    return region;
}

bool Renderer::needsRedraw() const { return m_damage->needsRedraw(overlaysRevision()); }

// The painter's clip as rectangles of device pixels, joined as changes() joins them; none when it
// has no clip.
std::vector<QRect> Renderer::passes(QPainter& painter) const {
    if (!painter.hasClipping()) return {};
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = painter.transform() * QTransform::fromScale(ratio, ratio);
    std::vector<PixelRect> rects;
    for (const QRect& r : painter.clipRegion()) {
        const QRect d = toDevice.mapRect(QRectF(r)).toAlignedRect();
        rects.push_back({d.x(), d.y(), d.width(), d.height()});
    }
    std::vector<QRect> out;
    for (const PixelRect& r : mergedRects(std::move(rects), MaxPasses, PassPixels))
        out.emplace_back(r.x, r.y, r.width, r.height);
    return out;
}

void Renderer::draw(QPainter& painter, const Stage& stage, const QTransform& stageToDevice) {
    ++m_frames;
    const Projective toDevice = fromQ(stageToDevice);
    // Nothing of the stage shows under an overlay that hides it: only the overlays are drawn.
    const bool hidden =
        std::any_of(m_overlays.begin(), m_overlays.end(), [](const Overlay* o) { return o->hidesStage(); });
    auto pass = [&] {
        const QPainterBackend::Frame frame = m_backend->beginFrame(painter, toDevice);
        if (!hidden)
            m_drawer->draw(stage, TreeDrawer::Frame{m_frames, toDevice, frame.target, frame.drawable});
        m_backend->endFrame();
    };
    const std::vector<QRect> rects = hidden ? std::vector<QRect>{} : passes(painter);
    if (rects.size() <= 1) {
        pass();  // the whole target, or the one rectangle of the painter's clip
    } else {
        // Each rectangle with a clip of its own. The few pixels of a rectangle beyond the region
        // given are drawn again as they are.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QTransform fromDevice =
            QTransform::fromScale(1 / ratio, 1 / ratio) * painter.transform().inverted();
        for (const QRect& r : rects) {
            painter.save();
            painter.setClipRect(fromDevice.mapRect(QRectF(r)), Qt::ReplaceClip);
            pass();
            painter.restore();
        }
    }
    m_drawer->endFrame();
    if (m_overlays.empty()) return;
    painter.save();
    painter.setTransform(stageToDevice * m_backend->frameBase());
    painter.setClipRect(QRectF(0, 0, Stage::Width, Stage::Height), Qt::IntersectClip);
    for (Overlay* overlay : m_overlays) {
        painter.setOpacity(1);
        painter.save();
        overlay->paint(painter);
        painter.restore();
    }
    painter.restore();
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

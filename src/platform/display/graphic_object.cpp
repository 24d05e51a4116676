#include "graphic_object.h"

#include <optional>

#include <QPainterPathStroker>

#include "shape_geometry.h"

namespace tt {

namespace {

const Rect& boxOf(const GraphicDef& g) {
    if (auto* s = std::get_if<SvgDef>(&g)) return s->box;
    if (auto* i = std::get_if<ImageDef>(&g)) return i->box;
    return std::get<TextDef>(g).box;
}

}  // namespace

struct GraphicObject::Outline {
    QPainterPath path;
    Rect bounds;
    mutable std::optional<QPainterPath> stroke;  // made at the first hit test that needs it
};

GraphicObject::GraphicObject(const GraphicDef& def) : DisplayObject(Type::Graphic), m_def(&def) {
    if (auto* shape = std::get_if<ShapeDef>(m_def)) {
        auto outline = std::make_shared<Outline>();
        outline->path = shapePath(*shape);
        outline->bounds = shapeBounds(*shape, outline->path);
        m_outline = std::move(outline);
    }
}

Rect GraphicObject::localBounds() const {
    if (m_outline) return m_outline->bounds;
    return boxOf(*m_def);
}

bool GraphicObject::hitTestLocal(Point local) const {
    const auto* shape = std::get_if<ShapeDef>(m_def);
    if (!shape) return boxOf(*m_def).contains(local);
    const QPointF q(local.x, local.y);
    if (shape->fill.kind != Fill::Kind::None && m_outline->path.contains(q)) return true;
    if (shape->stroke.width <= 0) return false;
    if (!m_outline->stroke) {
        QPainterPathStroker stroker;
        stroker.setWidth(shape->stroke.width);
        m_outline->stroke = stroker.createStroke(m_outline->path);
    }
    return m_outline->stroke->contains(q);
}

}  // namespace tt

#include "graphic_object.h"

#include <optional>

#include "qt/shape_geometry.h"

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
    // The stroke's area, made at the first hit test that needs it: pointer moves test the
    // shapes under the pointer again and again, and a long line takes a while to outline.
    mutable std::optional<QPainterPath> stroke;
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
    if (auto* shape = std::get_if<ShapeDef>(m_def)) {
        if (!m_outline->stroke) m_outline->stroke = strokeArea(*shape, m_outline->path);
        return shapeContains(*shape, m_outline->path, *m_outline->stroke, local);
    }
    return boxOf(*m_def).contains(local);
}

}  // namespace tt

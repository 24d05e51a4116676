#pragma once

#include <memory>

#include "display_object.h"

namespace tt {

// A leaf that draws one graphic of the content (shape, SVG picture, image, static text).
class GraphicObject : public DisplayObject {
public:
    explicit GraphicObject(const GraphicDef& def);
    const GraphicDef& graphic() const { return *m_def; }

    Rect localBounds() const override;
    bool hitTestLocal(Point local) const override;

private:
    struct Outline;
    const GraphicDef* m_def;  // owned by the symbol library
    std::shared_ptr<const Outline> m_outline;  // shapes only: outline parsed once
};

}  // namespace tt

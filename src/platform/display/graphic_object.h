#pragma once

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
    const GraphicDef* m_def;  // owned by the symbol library
};

}  // namespace tt

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixel_rect.h"
#include "platform/display/graphic.h"
#include "projective.h"

namespace tt {

class Surface;

// A picture the backend keeps: device pixels, named by a number the cache policy hands out.
using PictureId = std::uint64_t;

// What draws: the one part of the renderer that knows a graphics library, and the part a port
// replaces. The renderer walks the display tree and decides what is drawn, where and from which
// kept picture; the backend draws what it is told onto the current target, nothing more. Every
// transform runs from an object's own units to device pixels; every rectangle of pixels is in
// device pixels.
//
// Targets nest: drawing goes to the frame (a window's backing store, an image) until a picture is
// begun, then into that picture until it ends.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // -- Measures, in the object's own units.
    // The outline of a shape, its stroke not included.
    virtual Rect shapeOutline(const ShapeDef& shape) = 0;
    // Where a text draws: its box and whatever of the laid-out text falls outside it.
    virtual Rect textExtent(const TextDef& style, const std::string& content, bool html) = 0;
    // The part of the box that an SVG picture fills (its proportions kept, centred); none when
    // the picture cannot be drawn.
    virtual std::optional<Rect> svgArea(const SvgDef& svg) = 0;
    // Device pixels that filters spread a drawing by on every side, at `scale` pixels per unit.
    virtual int filterMargin(const std::vector<Filter>& filters, double scale) = 0;

    // The stage's white, as a frame begins with it, onto the current target.
    virtual void drawStageBackground(const Projective& stageToDevice) = 0;

    // -- Leaves, at the given opacity (0..1).
    // `colours`: a colour transform that leaves alpha as it is, applied to the shape's colours.
    virtual void drawShape(const ShapeDef& shape, const Projective& toDevice, double alpha,
                           const ColorTransform& colours) = 0;
    virtual void drawSvg(const SvgDef& svg, const Projective& toDevice, double alpha) = 0;
    // False (nothing drawn) when the picture file cannot be read.
    virtual bool drawImage(const ImageDef& image, const Projective& toDevice, double alpha) = 0;
    virtual void drawText(const TextDef& style, const std::string& content, bool html,
                          const Projective& toDevice, double alpha) = 0;
    virtual void drawSurface(const Surface& surface, const Projective& toDevice, double alpha) = 0;

    // -- Pictures.
    // Drawing goes into a new, clear picture covering `area` until endPicture; one already kept
    // under the id is replaced. False, and nothing begun, when no picture of that size can be made.
    virtual bool beginPicture(PictureId id, const PixelRect& area) = 0;
    virtual void endPicture() = 0;
    // In place, on every drawn pixel: a colour transform; filters, in order, at `scale` pixels
    // per unit.
    virtual void colourPicture(PictureId id, const ColorTransform& ct) = 0;
    virtual void filterPicture(PictureId id, const std::vector<Filter>& filters, double scale) = 0;
    // The picture with its top-left pixel at (x, y), then through `transform` (identity: pixel
    // for pixel).
    virtual void drawPicture(PictureId id, int x, int y, const Projective& transform, double alpha) = 0;
    // The `part` of the picture placed with its top-left pixel at (x, y), kept only where the
    // picture `mask` (which covers `part`) has alpha.
    virtual void drawPictureMasked(PictureId id, int x, int y, PictureId mask, const PixelRect& part,
                                   double alpha) = 0;
    virtual void releasePicture(PictureId id) = 0;
};

}  // namespace tt

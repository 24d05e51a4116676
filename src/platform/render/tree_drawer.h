#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pixel_rect.h"
#include "platform/display/graphic.h"
#include "projective.h"

namespace tt {

class Bitmap;
class CachePolicy;
class DisplayObject;
class RenderBackend;
class Stage;
struct SvgDef;
struct TextDef;

// Draws a stage's display tree through a backend, as the cache policy says: each object straight
// onto the target, from a kept picture, or alone into a layer (filters, a colour transform,
// caching, a mask) that is coloured, filtered, cut by its mask and then drawn. Drawing order is
// the children's order; invisible objects, objects with no alpha and masks on their own are not
// drawn; a button draws the children of its current state. Knows no graphics library.
class TreeDrawer {
public:
    // Told of every piece drawn, in drawing order, with where it lands in device pixels (the
    // kinds are those of RenderRecorder).
    using Record = std::function<void(const DisplayObject&, std::string_view what, const Rect& device)>;

    struct Frame {
        std::uint64_t number = 0;
        Projective stageToDevice;
        PixelRect target;    // the device pixels of the drawing
        PixelRect drawable;  // the part of them that it may change
    };

    TreeDrawer(RenderBackend& backend, CachePolicy& policy);
    void setRecord(Record record) { m_record = std::move(record); }
    // One pass of a drawing: the tree, within `frame.drawable`. The passes of one drawing share
    // its number (the first begins it), and endFrame() ends it.
    void draw(const Stage& stage, const Frame& frame);
    void endFrame();

private:
    // Where drawing goes: the device pixels it covers, and whether it is the frame itself (which
    // is clipped to `drawable`) rather than a picture.
    struct Target {
        PixelRect area;
        bool frame = false;
    };
    using Leaf = std::function<void(const Projective& toDevice, double alpha)>;

    void record(const DisplayObject& o, std::string_view what, const Rect& r) {
        if (m_record) m_record(o, what, r);
    }
    void drawObject(Target t, const DisplayObject& o, const Projective& parentToDevice, double parentAlpha,
                    bool asMask = false);
    void drawContent(Target t, const DisplayObject& o, const Projective& T, double alpha);
    void drawChildren(Target t, const DisplayObject& o, const Projective& T, double alpha);
    bool drawRun(Target t, const std::vector<const DisplayObject*>& run, const Projective& T);
    void drawGraphic(const DisplayObject& o, const Projective& T, double alpha);
    void drawText(const DisplayObject& o, const TextDef& style, const std::string& content, bool html,
                  std::string drawing, const Projective& T, double alpha);
    void drawSvg(const DisplayObject& o, const SvgDef& svg, const Projective& T, double alpha);
    void drawBitmap(const Bitmap& b, const Projective& T, double alpha);
    bool culled(const Projective& T, const Rect& extent) const;
    void findCover(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha,
                   const PixelRect& area);
    bool drawKept(const DisplayObject& o, std::string drawing, const Projective& T, const Rect& extent,
                  double alpha, bool shape, const Leaf& draw);
    void drawLayered(Target t, const DisplayObject& o, const Projective& T, double alpha, bool keptWhole);

    RenderBackend& m_backend;
    CachePolicy& m_policy;
    Record m_record;
    std::uint64_t m_frame = 0;  // of the drawing begun; 0: none
    Projective m_stageToDevice;
    PixelRect m_drawable;
    bool m_cull = false;                     // the leaf being drawn goes straight onto the frame
    const DisplayObject* m_cover = nullptr;  // of the pass, not reached yet
    const DisplayObject* m_root = nullptr;
    bool m_wholePixels = false;  // the stage lands on whole device pixels
    double m_scale = 1;
    Perspective m_perspective;
    // The colour transform of a clip of plain shapes, applied to their colours as they are drawn
    // instead of to a layer of them.
    ColorTransform m_colours;
};

}  // namespace tt

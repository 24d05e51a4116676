#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pixel_rect.h"
#include "projective.h"
#include "render_backend.h"

namespace tt {

class DisplayObject;

// What is kept as a picture of device pixels, when, at what size, and within what budget. Two
// kinds are kept: layers (an object drawn alone, for filters, a colour transform, a mask, caching
// asked for by the content or decided here) and leaf drawings (a shape, picture or text drawn
// once at its device size and copied after that). The drawer asks for a plan, carries it out
// through the backend and says what it made; the policy never draws. Pictures it lets go are
// released in the backend.
//
// Frames are numbered by the drawer: beginFrame, the plans of that drawing, endFrame.
class CachePolicy {
public:
    static constexpr std::uint64_t StableFrames = 3;       // drawings that a look must hold to be kept
    // Bytes of everything kept, layers and leaf drawings: the least recently used leaf drawings
    // give way to the layers a drawing uses (which stay while in use, KeptWholeBudget bounds the
    // largest of them) and to new leaf drawings.
    static constexpr std::size_t Budget = 96u << 20;
    static constexpr std::int64_t KeptWholeBudget = 4ll * 1920 * 1152;  // pixels: 36 MB
    static constexpr std::int64_t MaxLayerPixels = 24'000'000;
    static constexpr std::int64_t TurnedPixelsPerFrame = 400'000;  // new turned drawings a drawing makes

    explicit CachePolicy(RenderBackend& backend);
    ~CachePolicy();
    CachePolicy(const CachePolicy&) = delete;
    CachePolicy& operator=(const CachePolicy&) = delete;

    // Off: clips that ask for bitmap caching are drawn afresh every frame like any other.
    void setBitmapCaching(bool on);
    bool bitmapCaching() const { return m_bitmapCaching; }
    // On (a window's drawings, one after another): a clip whose content has not changed for
    // StableFrames drawings is kept whole; while something zooms, its last drawing is copied at
    // the new size until the size holds; turned leaves are kept per angle (planLeaf).
    void setAutoCaching(bool on);
    bool autoCaching() const { return m_autoCaching; }
    // Off: leaves are drawn from their vectors every frame.
    void setLeafDrawings(bool on) { m_leafDrawings = on; }

    // target: the device pixels of the drawing; drawable: the part of them it may change (a
    // drawing in passes changes it before each pass).
    void beginFrame(std::uint64_t frame, const PixelRect& target, const PixelRect& drawable);
    void setDrawable(const PixelRect& drawable) { m_drawable = drawable; }
    // Lets go of the layers this drawing did not use.
    void endFrame();

    // True when a clip is to be kept whole, as one layer, because its content stays the same.
    bool keepsWhole(const DisplayObject& o, const Projective& toDevice, double alpha);

    struct LayerPlan {
        enum class Kind {
            Skip,    // nothing of it shows
            Scaled,  // the kept picture, drawn through `transform` while its size settles
            Kept,    // the kept picture as it is, placed at `rect`
            Make,    // make the picture: `rect` of the object drawn alone, then use it
        };
        Kind kind = Kind::Skip;
        PictureId picture = 0;
        PixelRect rect;
        int x = 0, y = 0;      // Scaled: the kept picture's top-left pixel
        Projective transform;  // Scaled
        PixelRect shown;       // Scaled: where it lands
        bool clipped = false;  // Make: less than the whole object
        std::uint64_t look = 0;
    };
    // `area`: the pixels of the target the layer is drawn into; `margin`: the filters' spread.
    LayerPlan planLayer(const DisplayObject& o, const Projective& toDevice, const PixelRect& area, int margin,
                        bool keptWhole);
    void madeLayer(const DisplayObject& o, const LayerPlan& plan, const Projective& toDevice, bool keptWhole);
    // `o` lies under something opaque in this drawing and is not drawn: its layers, and those of
    // what it holds, are kept as if used.
    void hidden(const DisplayObject& o) { m_hidden.insert(&o); }
    // Between these, what is planned is drawn into the layer of `o`, kept whole (or of the run
    // that `o` begins): layers planned there are kept for as long as that picture is used,
    // although no drawing reaches them.
    void enterKeptWhole(const DisplayObject& o, bool run = false) { m_within.push_back({&o, run}); }
    void leaveKeptWhole() {
        if (!m_within.empty()) m_within.pop_back();
    }

    // Runs: the first children of a clip that changes, none of which has changed for StableFrames
    // drawings, kept together as one picture (the background and scenery under what moves). True
    // when `child` has not changed for StableFrames drawings.
    bool stableChild(const DisplayObject& child);
    // The plan for the run of `members` (two or more children, in drawing order) of a parent placed
    // by `toDevice`, a picture of all of `area`. Skip when they are to be drawn child by child
    // (members new together, or over the budget).
    LayerPlan planRun(const std::vector<const DisplayObject*>& members, const Projective& toDevice,
                      const PixelRect& area);
    void madeRun(const DisplayObject& first, const LayerPlan& plan, const Projective& toDevice);

    struct LeafPlan {
        enum class Kind {
            Vectors,  // draw it from its vectors
            Copy,     // draw `picture`
            Make,     // make `picture` first: the leaf drawn through `made` into `area`
        };
        Kind kind = Kind::Vectors;
        PictureId picture = 0;
        int x = 0, y = 0;      // the picture's top-left pixel
        Projective transform;  // from there to the device
        PixelRect area;
        Projective made;
        // What madeLeaf files the drawing under: its name at its size, and with its place.
        std::string name;
        std::string slot;
        const DisplayObject* object = nullptr;
        std::string drawing;
        Rect box;
    };
    enum class LeafKind {
        Shape,    // a shape: turned, copied from one upright drawing
        Picture,  // an SVG picture or a text: turned, kept per angle
    };
    // `drawing` names what the leaf draws (the same name, the same drawing); `extent` is where it
    // draws in its own units.
    LeafPlan planLeaf(const DisplayObject& o, std::string drawing, const Projective& toDevice,
                      const Rect& extent, LeafKind kind);
    void madeLeaf(const LeafPlan& plan);

    // A number for a picture that the caller makes, uses and releases itself.
    PictureId newPicture() { return ++m_lastId; }

    std::size_t layersKept() const { return m_layers.size(); }
    std::size_t keptBytes() const;

private:
    struct Layer {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t look = 0;
        Projective transform;  // of the drawing kept
        PixelRect rect;
        bool clipped = false;
        bool keptWhole = false;
        Projective lastLinear;  // of the last drawing, and since when its scale holds
        std::uint64_t linearSince = 0;
        PictureId picture = 0;  // 0: none kept
        std::uint64_t frame = 0;
        // The layer kept whole (or run) that it was last drawn into.
        const DisplayObject* within = nullptr;
        bool withinRun = false;
    };
    struct Within {
        const DisplayObject* object;
        bool run;
    };
    // Since when a run has held the same members, and the picture kept of it.
    struct Run {
        Layer layer;
        std::uint64_t members = 0;  // a key of the members and their looks
        std::uint64_t since = 0;
        std::uint64_t seen = 0;
    };
    struct ChildLook {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t key = 0;
        std::uint64_t since = 0;
        std::uint64_t seen = 0;
        bool stable = false;  // as found in the frame `seen`
    };
    struct Leaf {
        PictureId picture = 0;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;
    };
    // Where an object's drawing was last made at its exact size, and since when its scale holds.
    struct ScaleUse {
        double sx = 0, sy = 0;
        std::uint64_t since = 0;
        double angle = 0;  // of a turned shape, and since when it holds
        bool mirrored = false;
        std::uint64_t angleSince = 0;
        std::uint64_t seen = 0;
        std::string name;  // of the last drawing made at its exact size, with `box` and `transform`
        Rect box;
        Projective transform;
    };
    struct Stability {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t key = 0;
        std::uint64_t since = 0;
        std::uint64_t seen = 0;
    };
    // A leaf drawing's full name (its size and place within its first pixel) and its pixels.
    struct LeafSlot {
        std::string name;
        PixelRect area;
    };
    struct ScaleUseKey {
        const DisplayObject* object;
        std::string drawing;
        bool operator==(const ScaleUseKey&) const = default;
    };
    struct ScaleUseHash {
        std::size_t operator()(const ScaleUseKey& k) const;
    };

    std::uint64_t lookKey(const DisplayObject& o, bool top) const;
    bool leafSlot(const std::string& drawing, const Rect& box, LeafSlot& slot) const;
    Leaf* findLeaf(const std::string& name);
    // Lets go of leaf drawings, least recently used first, until `more` bytes fit in the budget.
    void fitLeaves(std::size_t more);
    void release(PictureId id);

    RenderBackend& m_backend;
    bool m_bitmapCaching = true;
    bool m_autoCaching = false;
    bool m_leafDrawings = true;
    std::uint64_t m_frame = 0;
    PixelRect m_target;
    PixelRect m_drawable;
    PictureId m_lastId = 0;
    std::unordered_map<const DisplayObject*, Layer> m_layers;
    std::vector<Within> m_within;  // the layers kept whole being drawn, innermost last
    std::unordered_map<const DisplayObject*, Run> m_runs;  // by their first member
    std::unordered_map<const DisplayObject*, ChildLook> m_childLooks;
    std::unordered_set<const DisplayObject*> m_hidden;  // in this drawing
    std::unordered_map<const DisplayObject*, Stability> m_stability;
    std::int64_t m_keptWholePixels = 0;
    std::unordered_map<ScaleUseKey, ScaleUse, ScaleUseHash> m_scaleUses;
    std::int64_t m_turnedPixels = 0;  // of the turned drawings made in this drawing
    std::unordered_map<std::string, Leaf> m_leaves;
    std::list<std::string> m_leafUse;  // most recent first
    std::size_t m_leafBytes = 0;
};

}  // namespace tt

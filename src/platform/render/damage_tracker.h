#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pixel_rect.h"
#include "platform/display/change_listener.h"
#include "projective.h"

namespace tt {

class DisplayObject;
class RenderBackend;
class Stage;

// What changed on a stage since a target (a window's backing store) last showed it: the one place
// that answers "what must be drawn again". It hears the stage's reports and remembers, for every
// object, where and how it was drawn, so that it can tell which device pixels differ between that
// drawing and the stage as it is now: the old and the new bounds of every object that moved,
// changed, came or went, of every object whose mask changed, and the areas that code named. A
// bitmap's pixels are not looked at: code that draws into a surface names the area it changed.
// It draws nothing; it measures leaves through the backend.
class DamageTracker : public ChangeListener {
public:
    explicit DamageTracker(RenderBackend& measures);
    ~DamageTracker() override;
    DamageTracker(const DamageTracker&) = delete;
    DamageTracker& operator=(const DamageTracker&) = delete;

    // Hears the stage's reports from now on; for a stage not watched so far, everything is due.
    void watch(const Stage& stage);
    // Hears nothing more and forgets what was drawn.
    void stopWatching();

    // True when something was reported since the last drawing, or what is drawn over the stage
    // (`overlays`: a revision of it) is not what was drawn.
    bool needsRedraw(std::uint64_t overlays) const;
    bool everythingRequested() const { return m_everything; }
    std::optional<Rect> requestedArea() const;  // the union of the areas named (stage units)
    // Whether the input just handled asked to be drawn at once; asking again says no.
    bool takeRedrawAfterEvent() { return std::exchange(m_afterEvent, false); }

    // The device pixels to draw again, as rectangles (they may overlap): empty when nothing that
    // shows changed; std::nullopt when everything must be drawn (nothing drawn yet, the whole stage
    // asked for, another view or perspective, other overlays, a projection that moved).
    std::optional<std::vector<PixelRect>> changes(const Stage& stage, const Projective& stageToDevice,
                                                  std::uint64_t overlays);
    // The target now shows the stage as it is: remembered, and every report taken as drawn.
    void drawn(const Stage& stage, const Projective& stageToDevice, std::uint64_t overlays);
    // Every report taken as drawn when nothing that shows changed.
    void clear();

    void objectChanged() override { m_needs = true; }
    void areaChanged(const Rect& area) override;
    void everythingChanged() override { m_needs = m_everything = true; }
    void drawAfterEvent() override { m_afterEvent = true; }
    void stageGone() override;

private:
    // What an object looked like where it was last drawn.
    struct Seen {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t revision = 0;
        Projective transform;
        double alpha = 0;
        bool shown = false;
        std::uint64_t look = 0;
        std::uint64_t maskLook = 0;
        PixelRect bounds;  // of the whole subtree as drawn
        std::vector<std::pair<const DisplayObject*, PixelRect>> children;
    };
    struct Damage {
        std::vector<PixelRect> rects;
        bool all = false;
        void add(const PixelRect& r) {
            if (!r.isEmpty()) rects.push_back(r);
        }
    };
    struct Placement {
        Projective transform;
        double alpha = 0;
        bool shown = false;
    };

    void forget();
    Damage track(const Stage& stage, const Projective& toDevice, bool write);
    Seen* seenOf(const DisplayObject& o);
    Placement placementOf(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha) const;
    Rect extentOf(const DisplayObject& o);
    PixelRect deviceBounds(const DisplayObject& o, const Projective& T, Damage& damage);
    PixelRect fresh(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha, bool write,
                    Damage& damage);
    PixelRect compare(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha,
                      bool write, Damage& damage);
    void remember(const DisplayObject& o, const Placement& at, const PixelRect& bounds,
                  std::vector<std::pair<const DisplayObject*, PixelRect>> kids);

    RenderBackend& m_measures;
    const Stage* m_stage = nullptr;
    // The reports since the last drawing.
    bool m_needs = true;
    bool m_everything = true;
    bool m_afterEvent = false;
    Rect m_areas;
    // What was drawn.
    bool m_drawnOnce = false;
    Projective m_drawnView;
    Perspective m_drawnPerspective;
    std::uint64_t m_drawnOverlays = 0;
    Perspective m_perspective;
    double m_scale = 1;
    std::unordered_map<const DisplayObject*, Seen> m_seen;
    std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>> m_masked;
    std::uint64_t m_writes = 0;
};

}  // namespace tt

/*
 * Wires the page's buttons and the picture when frame 1 runs, then answers presses, releases and
 * taps. State lives in the clip's integer fields, which hold the zoom flag and the remembered
 * positions, and in the current colour transform. The picture's position is stored on press and
 * again on release, and a tap paints only when the two agree, so a drag of the enlarged picture
 * leaves its regions alone. This counts on the release being handled before the click.
 */
#include "activities/colouring_page.h"

#include <cmath>
#include <limits>
#include <memory>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/stage.h"

namespace tt {

namespace {

struct PaletteButton {
    const char* button;   // child of pallet_mc
    const char* handler;  // listener key of its press
    Argb colour;          // 0xRRGGBB
};

// The colours are exactly these, whatever the names suggest (blue_btn is a blue-green).
constexpr PaletteButton kPalette[] = {
    {"white_btn", "whiteColor", 0xFFFFFF},     {"gray_btn", "grayColor", 0x727272},
    {"magenta_btn", "magentaColor", 0xFF58AA}, {"cyan_btn", "cyanColor", 0x00CCFF},
    {"blue_btn", "blueColor", 0x00AA84},       {"green_btn", "greenColor", 0x00B700},
    {"purpal_btn", "purpalColor", 0x9966FF},   {"red_btn", "redColor", 0xFF0000},
    {"yellow_btn", "yellowColor", 0xFFFF00},   {"brown_btn", "brownColor", 0xCC6600},
    {"orange_btn", "orangeColor", 0xFF9900},   {"black_btn", "blackColor", 0x000000},
    {"blue2_btn", "blue2Color", 0x0033FF},     {"r2_btn", "r2Color", 0xB90000},
    {"r3_btn", "r3Color", 0xFF99FF},           {"b2_btn", "b2Color", 0x3399FF},
    {"o2_btn", "o2Color", 0xFFCC00},           {"g2_btn", "g2Color", 0x00FF00},
    {"o3_btn", "o3Color", 0xFFCC99},           {"g3_btn", "g3Color", 0xCCCCCC},
    {"r4_btn", "r4Color", 0xFFDDFF},           {"g4_btn", "g4Color", 0xBBFF00},
    {"r5_btn", "r5Color", 0xFF66FF},           {"r6_btn", "r6Color", 0xCC9900},
};

constexpr const char* kLineArt = "lines_movie";
// A release anywhere ends a drag of the picture, also where the finger lifts off it (over the
// palette, outside the picture's window): otherwise the picture would go on following the pointer.
constexpr const char* kEndDragKey = "tt01_805_endDrag";

// A stage position as a whole number of units, truncated toward zero (clamped to the int range).
int wholeUnits(double v) {
    // NaN is tested first because both comparisons below are false for it, and converting it to
    // int is undefined.
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast, since converting a double that does not fit in an int
    // is undefined. Inside them 3.9 gives 3 and -3.9 gives -3.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// The fields are zeroed here and not in setUp, so running frame 1 again keeps the zoom flag and
// the stored positions.
ColouringPage::ColouringPage(Clip& self) : Behaviour(self) {
    for (const char* name : {"Move_YN", "LeftXX", "TopXX", "SMoveX", "SMoveY", "EMoveX", "EMoveY"})
        self.fields().setInt(name, 0);
    self.setFrameAction(1, [this] { setUp(); });
}

// Looked up by name on each call; the result may be null, and the callers test for that.
Clip* ColouringPage::picture() const { return self().childClip("color_mc"); }

// Runs as the action of frame 1. A child that is absent is passed over, so the page works without
// the part it would have played. Until a palette button is pressed the current colour is a default
// ColorTransform, and that is what a tap gives a region.
void ColouringPage::setUp() {
    Clip& clip = self();
    clip.stop();
    m_blueTint2 = ColorTransform();
    m_blueTint = ColorTransform();
    if (DisplayObject* erase = clip.child("eraseColore")) {
        erase->on(EventType::Click, "eraseColoreF", [this](PointerEvent&) { eraseColoreF(); });
    }
    if (DisplayObject* in = clip.child("BBBB")) {
        in->on(EventType::Press, "fl_BBBB_Boutton", [this](PointerEvent&) { fl_BBBB_Boutton(); });
    }
    if (DisplayObject* out = clip.child("BBmm")) {
        out->on(EventType::Press, "fl_BBmm_Boutton", [this](PointerEvent&) { fl_BBmm_Boutton(); });
    }
    if (Clip* pic = picture()) {
        pic->on(EventType::Press, "click_DOWN_keshkeshah2",
                [this](PointerEvent&) { click_DOWN_keshkeshah2(); });
        pic->on(EventType::Release, "click_UP_keshkeshah2",
                [this](PointerEvent&) { click_UP_keshkeshah2(); });
        pic->on(EventType::Click, "changeColor", [this](PointerEvent& e) { changeColor(e); });
    }
    if (DisplayObject* palette = clip.child("pallet_mc")) {
        for (const PaletteButton& b : kPalette) {
            if (DisplayObject* button = palette->child(b.button)) {
                // A copy for the handler to capture by value, so each button keeps the colour of
                // its own row.
                const Argb colour = b.colour;
                button->on(EventType::Press, b.handler,
                           [this, colour](PointerEvent&) { chooseColour(colour); });
            }
        }
    }
    // The fill marker plays over the picture; taps go through it to the region beneath.
    if (DisplayObject* marker = clip.child("moveMusic")) marker->setMouseEnabled(false);
    // This listener sits on the stage and can outlast the page, so it captures the stage and a
    // weak pointer to the picture, not this.
    if (Stage* stage = clip.stage()) {
        std::weak_ptr<DisplayObject> weakPicture;
        if (Clip* pic = picture()) weakPicture = pic->weak_from_this();
        // The newest colouring page owns the key: a page left without a release leaves no trace.
        stage->off(EventType::Release, kEndDragKey);
        stage->on(EventType::Release, kEndDragKey, [stage, weakPicture](PointerEvent&) {
            auto pic = weakPicture.lock();
            // Once the picture is gone or has left this stage, the next release removes the
            // listener.
            if (!pic || pic->stage() != stage) {
                stage->off(EventType::Release, kEndDragKey);
                return;
            }
            // Only a drag of this picture is ended here; a drag of another object is left running.
            if (stage->dragging() == pic.get()) stage->stopDrag();
        });
    }
}

// Affects later taps only; regions painted before keep the colour they were given.
void ColouringPage::chooseColour(Argb colour) {
    m_blueTint = ColorTransform::tint(colour);
    if (DisplayObject* swatch = self().child("currentColor_mc")) swatch->setColorTransform(m_blueTint);
}

// Because of the truncation, a move within one unit counts as none: 10.2 and 10.9 are both stored
// as 10, while 9.9 and 10.1 are stored as 9 and 10. Without a picture the fields keep their old
// values.
void ColouringPage::storePosition(const char* fieldX, const char* fieldY) {
    Clip* pic = picture();
    if (!pic) return;
    self().fields().setInt(fieldX, wholeUnits(pic->x()));
    self().fields().setInt(fieldY, wholeUnits(pic->y()));
}

// The position is stored before the drag begins, so it is the place the picture rested at. At
// normal size no drag starts.
void ColouringPage::click_DOWN_keshkeshah2() {
    storePosition("SMoveX", "SMoveY");
    if (self().fields().getInt("Move_YN") == 1) {
        if (Clip* pic = picture()) stage().startDrag(*pic);
    }
}

void ColouringPage::click_UP_keshkeshah2() {
    storePosition("EMoveX", "EMoveY");
    stage().stopDrag();
}

// With 40, 30 stored on both press and release the tap paints; if the release stored 55, 30 the
// picture was dragged and nothing is painted.
void ColouringPage::changeColor(PointerEvent& e) {
    const Fields& f = self().fields();
    if (f.getInt("SMoveX") != f.getInt("EMoveX") || f.getInt("SMoveY") != f.getInt("EMoveY")) return;
    // The innermost clip under the pointer: the region, the line art, or the picture itself.
    DisplayObject* tapped = e.target;
    while (tapped && tapped->type() != DisplayObject::Type::Clip) tapped = tapped->parent();
    // The walk ends at null when no clip encloses the target. The line art is skipped so that a
    // tap on an outline does not recolour it.
    if (!tapped || tapped->name() == kLineArt) return;
    tapped->setColorTransform(m_blueTint);
    // The marker is a child of this page, so the stage point is converted to the page's own
    // coordinates before it is placed.
    if (Clip* marker = self().childClip("moveMusic")) {
        marker->playFrom(2);
        const Point at = self().stageToLocal(e.stage);
        marker->setPosition(at.x, at.y);
    }
    playSound("aaad");
}

void ColouringPage::eraseColoreF() {
    Clip* pic = picture();
    if (!pic) return;
    m_blueTint2 = ColorTransform::tint(0xFFFFFF);
    // White goes to every child, the line art included, so the line art must be turned black
    // afterwards; the other order would leave white lines. The chosen colour is not touched.
    for (const auto& child : pic->children()) child->setColorTransform(m_blueTint2);
    m_blueTint2 = ColorTransform::tint(0x000000);
    if (DisplayObject* lines = pic->child(kLineArt)) lines->setColorTransform(m_blueTint2);
}

// The position is stored before the size changes, for fl_BBmm_Boutton to put back. A picture 300
// wide becomes 600. The two buttons swap visibility so that zooming in and out alternate: a second
// doubling would need two halvings to undo.
void ColouringPage::fl_BBBB_Boutton() {
    Clip& clip = self();
    clip.fields().setInt("Move_YN", 1);
    storePosition("LeftXX", "TopXX");
    if (Clip* pic = picture()) {
        pic->setWidth(pic->width() * 2);
        pic->setHeight(pic->height() * 2);
    }
    if (DisplayObject* in = clip.child("BBBB")) in->setVisible(false);
    if (DisplayObject* out = clip.child("BBmm")) out->setVisible(true);
}

// Undoes one doubling, so it must follow fl_BBBB_Boutton. The position comes back from
// whole-number fields: a picture that stood at 12.7 returns to 12.
void ColouringPage::fl_BBmm_Boutton() {
    Clip& clip = self();
    clip.fields().setInt("Move_YN", 0);
    if (DisplayObject* in = clip.child("BBBB")) in->setVisible(true);
    if (DisplayObject* out = clip.child("BBmm")) out->setVisible(false);
    if (Clip* pic = picture()) {
        pic->setWidth(pic->width() / 2);
        pic->setHeight(pic->height() / 2);
        pic->setPosition(clip.fields().getInt("LeftXX"), clip.fields().getInt("TopXX"));
    }
}

// The names and kinds must match those setUp looks up. The palette's buttons and the line art lie
// one level deeper and are not in this list; setUp and the handlers pass over them when absent.
void registerColouringPage(BehaviourRegistry& registry) {
    registerBehaviour<ColouringPage>(registry, "tt01_805",
                                     {{"color_mc", ChildKind::Clip},
                                      {"pallet_mc", ChildKind::Clip},
                                      {"currentColor_mc", ChildKind::Clip},
                                      {"eraseColore", ChildKind::Clip},
                                      {"BBBB", ChildKind::Button},
                                      {"BBmm", ChildKind::Button},
                                      {"moveMusic", ChildKind::Clip}});
}

}  // namespace tt

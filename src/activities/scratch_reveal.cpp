/*
 * Lets the pointer rub away a cover on each page. Strokes are erased from an opaque bitmap that
 * masks the cover, while a separate set of grid cells records where the pointer has been; on
 * release the share of cells decides whether the cover goes and the show plays. The first page
 * creates the surfaces and the stage listeners that the later pages also use, so it has to be set
 * up before them.
 */
#include "activities/scratch_reveal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/clip.h"
#include "platform/display/events.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/surface.h"
#include "platform/services.h"

namespace tt {

namespace {

constexpr int FirstPage = 1;
constexpr int LastPage = 8;

// The rectangle of the stage that a stroked segment may touch, anti-aliased edge included.
Rect segmentArea(Point from, Point to, double thickness) {
    // For a thickness of 50, a segment from (100, 100) to (120, 100) has a reach of 26 and gives a
    // rectangle at (74, 74), 72 wide and 52 high.
    const double reach = thickness / 2 + 1;
    const double x0 = std::min(from.x, to.x) - reach;
    const double y0 = std::min(from.y, to.y) - reach;
    return {x0, y0, std::max(from.x, to.x) + reach - x0, std::max(from.y, to.y) + reach - y0};
}

// The right and bottom edges are excluded, so a point at x equal to Width is off the stage.
bool onStage(Point p) { return p.x >= 0 && p.y >= 0 && p.x < Stage::Width && p.y < Stage::Height; }

}  // namespace

ScratchReveal::ScratchReveal(Clip& root) : RootActivity(root) {}

ScratchReveal::~ScratchReveal() = default;

// Page numbers outside the range are ignored.
void ScratchReveal::setUpPage(int page) {
    if (page < FirstPage || page > LastPage) return;
    listenForTaps(page);
    if (page == FirstPage) {
        setUpFirstPage();
    } else {
        coverWith(page);
    }
}

void ScratchReveal::listenForTaps(int page) {
    Root& r = root();
    if (DisplayObject* all = r.child("revealAllButton"))
        all->on(EventType::Click, "fl_MouseClickHandler", [this](PointerEvent&) { fl_MouseClickHandler(); });
    // The last page gets no listener for going forward, and the first none for going back.
    if (page < LastPage)
        if (DisplayObject* next = r.child("NEX"))
            next->on(EventType::Click, "fl_MouseClickHandler_2",
                     [this](PointerEvent&) { fl_MouseClickHandler_2(); });
    if (page > FirstPage)
        if (DisplayObject* prev = r.child("REV"))
            prev->on(EventType::Click, "fl_MouseClickHandler_3",
                     [this](PointerEvent&) { fl_MouseClickHandler_3(); });
}

// Runs again when the reader returns to the first page, so it resets the drawing state and
// replaces the surfaces. The line size must be set before initEraser reads it, and the bitmap must
// exist before coverWith uses it as a mask.
void ScratchReveal::setUpFirstPage() {
    Root& r = root();
    Fields& f = r.fields();
    f.setInt("W_Squer", 50);
    f.setInt("H_Squer", 50);
    f.setInt("Number_of_squares", 160);
    m_cells.reset();
    f.setInt("Array_squer", 0);
    f.setReal("lineSize", 50);
    f.setBool("doDraw", false);
    f.setBool("resumeDrawing", false);

    SurfaceFactory* factory = services().surfaces;
    // The old bitmap is taken off its parent first; dropping the pointer alone would leave it
    // among the root's children.
    if (m_erasable && m_erasable->parent()) m_erasable->parent()->removeChild(m_erasable.get());
    m_erasable.reset();
    m_drawn.reset();
    // Without a factory nothing can be rubbed out on screen, but moves still mark cells and the
    // cover can still be hidden.
    if (factory) {
        m_erasable = std::make_shared<Bitmap>(factory->create(SurfaceSide, SurfaceSide, Opaque));
        m_erasable->setCached(true);
        m_erasable->setVisible(false);  // drawn only as the cover's mask
        m_erasable->setMouseEnabled(false);
        r.addChild(m_erasable);
        m_drawn = factory->create(SurfaceSide, SurfaceSide, Clear);
    }
    coverWith(FirstPage);
    m_eraser = VectorPath{};
    initEraser();

    Stage& s = stage();
    s.on(EventType::Move, "maskMove", [this](PointerEvent& e) { maskMove(e); });
    s.on(EventType::Leave, "maskOut", [this](PointerEvent& e) { maskOut(e); });
    s.on(EventType::Enter, "maskOver", [this](PointerEvent& e) { maskOver(e); });
    s.on(EventType::Press, "startDrawing", [this](PointerEvent& e) { startDrawing(e); });
    s.on(EventType::Release, "stopDrawing", [this](PointerEvent& e) { stopDrawing(e); });
}

// A missing cover empties m_cover, so that hideCover and rubHeard do not act on the previous
// page's cover. The weak pointer does not keep a cover alive.
void ScratchReveal::coverWith(int page) {
    Root& r = root();
    r.fields().setInt("masky", page);
    DisplayObject* cover = r.child("mask" + std::to_string(page));
    m_cover = cover ? cover->weak_from_this() : std::weak_ptr<DisplayObject>();
    if (!cover || !m_erasable) return;
    cover->setCached(true);
    cover->setMask(m_erasable);
}

void ScratchReveal::initEraser() {
    m_eraser.segments.clear();
    m_eraser.thickness = root().fields().getReal("lineSize");
    m_eraser.color = EraserColour;
    m_eraser.roundCapsAndJoins = true;
    m_pen = stage().pointer();
}

void ScratchReveal::startDrawing(PointerEvent& e) {
    m_pen = e.stage;
    // Starts the distance part way, so the first sound of a stroke comes after FirstGrainAfter of
    // travel and later ones after a full GrainTravel.
    m_travel = GrainTravel - FirstGrainAfter;
    root().fields().setBool("doDraw", true);
}

// Draws and marks cells only between a press and a release, and not while the pointer is away from
// the stage.
void ScratchReveal::maskMove(PointerEvent& e) {
    Root& r = root();
    Fields& f = r.fields();
    if (f.getBool("doDraw") && !f.getBool("resumeDrawing")) {
        const Point from = m_pen;
        m_pen = e.stage;
        // A segment of no length adds nothing to a stroked path.
        if (m_erasable && m_erasable->surface() && m_drawn && (from.x != m_pen.x || from.y != m_pen.y)) {
            // Only the newest segment is stroked, because the drawn surface still holds the
            // earlier ones.
            m_eraser.segments.assign(1, {from, m_pen});
            m_drawn->drawPath(m_eraser);
            const Rect area = segmentArea(from, m_pen, m_eraser.thickness);
            Surface& erasable = *m_erasable->surface();
            // The area is made opaque again and then everything drawn there is erased from it.
            // Erasing straight from the previous result would wear the soft stroke edges away a
            // little more with each pass.
            erasable.fillRect(area, Opaque);
            erasable.drawSurfaceIn(*m_drawn, BlendMode::Erase, area);
            stage().requestRedraw(area);
            rubHeard(from, m_pen);
        }
        const Point at = r.stageToLocal(e.stage);
        f.setReal("startX", at.x);
        f.setReal("startY", at.y);
        const int w = f.getInt("W_Squer");
        const int h = f.getInt("H_Squer");
        // With cells of 50 by 50, the point (430, 120) falls in column 8 and row 2, so its index
        // is 2 * Columns + 8. A zero cell size gives 0 instead of a division by zero.
        const double column = w != 0 ? std::trunc(at.x / w) : 0;
        const double row = h != 0 ? std::trunc(at.y / h) : 0;
        const double index = row * Columns + column;
        f.setReal("I_mouse", column);
        f.setReal("J_mouse", row);
        f.setReal("N_S", index);
        // Positions off the stage (the margins of a wider screen) mark no cell.
        if (onStage(at) && index >= 0 && index < MaxCells) {
            // Setting a cell twice changes nothing, so the count is of different cells visited.
            m_cells.set(static_cast<std::size_t>(index));
            f.setInt("Array_squer", static_cast<int>(m_cells.count()));
        }
    }
    stage().redrawAfterEvent();
}

void ScratchReveal::stopDrawing(PointerEvent&) {
    Root& r = root();
    Fields& f = r.fields();
    f.setBool("doDraw", false);
    f.setBool("resumeDrawing", false);
    // The percentage is a truncated whole number: with 160 squares, 81 cells give 50 and do not
    // pass, while 82 give 51 and do.
    const int percent = percentage();
    f.setInt("Percentag", percent);
    if (percent > 50) {
        hideCover();
        if (Clip* show = r.childClip("aaaaa")) show->playFrom(2);
    }
}

// Adds up the distance rubbed over a visible cover and plays a sound each time it reaches
// GrainTravel, alternating between two. Points off the stage or outside the cover's bounds add
// nothing.
void ScratchReveal::rubHeard(Point from, Point to) {
    auto cover = m_cover.lock();
    if (!cover || cover->stage() != &stage() || !cover->visible()) return;
    if (!onStage(to) || !cover->boundsOnStage().contains(to)) return;
    // Each segment is capped, so one long jump counts for one sound at most.
    m_travel += std::min(std::hypot(to.x - from.x, to.y - from.y), GrainTravel);
    if (m_travel < GrainTravel) return;
    m_travel = 0;
    playSound(Grains[m_grains++ % 2]);
}

// The stroke is only suspended: doDraw stays set, and maskMove ignores moves until the pointer
// returns.
void ScratchReveal::maskOut(PointerEvent&) {
    Fields& f = root().fields();
    if (f.getBool("doDraw")) f.setBool("resumeDrawing", true);
}

void ScratchReveal::maskOver(PointerEvent& e) {
    Fields& f = root().fields();
    if (!f.getBool("resumeDrawing")) return;
    f.setBool("resumeDrawing", false);
    // Restarting the pen at the entry point avoids a line across the cover from where the pointer
    // left.
    m_pen = e.stage;
}

int ScratchReveal::percentage() const {
    const int divisor = root().fields().getInt("Number_of_squares");
    if (divisor <= 0) return 0;
    // Multiplied before dividing, as integer division would otherwise lose the result: 40 cells of
    // 160 give 25, not 0.
    return static_cast<int>(m_cells.count()) * 100 / divisor;
}

// Makes the mask whole again. Strokes left on the drawn surface would be erased from the mask once
// more by the next segment passing near them.
void ScratchReveal::reset() {
    initEraser();
    if (m_erasable && m_erasable->surface()) m_erasable->surface()->fill(Opaque);
    // The drawn surface holds the path since the last clear, so it is cleared with the path.
    if (m_drawn) m_drawn->fill(Clear);
    stage().requestRedraw();
}

void ScratchReveal::fl_MouseClickHandler() { hideCover(); }

void ScratchReveal::fl_MouseClickHandler_2() { turnPage(true); }

void ScratchReveal::fl_MouseClickHandler_3() { turnPage(false); }

// The mask and the cells are cleared here, before the frame changes, because setting up pages
// after the first does not clear them. The show is looked up after the change and put back on
// frame 1.
void ScratchReveal::turnPage(bool forward) {
    reset();
    m_cells.reset();
    Root& r = root();
    r.fields().setInt("Array_squer", 0);
    stopAllSounds();
    if (forward) {
        r.nextFrame();
    } else {
        r.prevFrame();
    }
    if (Clip* show = r.childClip("aaaaa")) show->showFrame(1);
}

void ScratchReveal::hideCover() {
    if (auto cover = m_cover.lock()) cover->setVisible(false);
}

// Names the children for all pages together: mask1 to mask8, the three buttons and the show.
void registerScratchReveal(BehaviourRegistry& registry) {
    std::vector<RequiredChild> children;
    for (int page = FirstPage; page <= LastPage; ++page) children.emplace_back("mask" + std::to_string(page));
    for (const char* name : {"revealAllButton", "NEX", "REV"}) children.emplace_back(name);
    children.emplace_back("aaaaa", ChildKind::Clip);
    registry.attachToRoot({.scene = ScratchReveal::Scene,
                           .make = [](Clip& root) -> std::unique_ptr<RootActivity> {
                               return std::make_unique<ScratchReveal>(root);
                           },
                           .requiredChildren = std::move(children)});
}

}  // namespace tt

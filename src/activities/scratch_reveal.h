#pragma once

#include <bitset>
#include <memory>

#include "platform/display/behaviour.h"
#include "platform/display/geometry.h"
#include "platform/display/graphic.h"

namespace tt {

class Bitmap;
class BehaviourRegistry;
class DisplayObject;
class Surface;
struct PointerEvent;

// The scratch-off book of Scene 6: the child rubs a page's cover away and the picture under it
// shows. It is attached to the root: its state is the root's (the fields below and two 800 x 800
// surfaces) and its handlers are the root's; the root's page frames call setUpPage. Once page 1
// has been set up, the five whole-stage pointer handlers stay attached for the rest of the run.
//
// Root fields: W_Squer, H_Squer (cell size, units), Number_of_squares (divisor of the percentage),
// Array_squer (how many cells are marked), Percentag, masky (number k of the cover maskk in use),
// lineSize (stroke thickness, units), doDraw, resumeDrawing, startX, startY (root coordinates),
// I_mouse, J_mouse, N_S (column, row and index of the cell of the last drawing move).
//
// Each drawing move strokes only its new segment into the drawn surface and rebuilds only the
// rectangle of the erasable surface that the segment touches, which gives the picture that a
// re-render of the whole path since the last clear would give, at a cost that does not grow with
// the path.
//
// The rub is heard as it is made: a short scraping grain for every GrainTravel units the finger
// travels over the cover of the page (shown, on the stage), the two grains taking turns. At most
// one grain starts on a move, however long, and the next needs GrainTravel units more, so the
// grains follow the finger's speed, never its rate of events; a still finger, a lifted one, one off
// the cover or off the stage starts none, and each grain is over in about a tenth of a second.
class ScratchReveal : public RootActivity {
public:
    static constexpr const char* Scene = "Scene 6";
    static constexpr int SurfaceSide = 800;  // units, both surfaces
    static constexpr int Columns = 10;       // a cell's index is row * Columns + column
    static constexpr int MaxCells = 106;     // indexes 0 .. 105 occur on the 800 x 480 stage
    static constexpr Argb Opaque = 0xFFFFFFFF;
    static constexpr Argb Clear = 0x00000000;
    static constexpr Argb EraserColour = 0xFFFF0000;
    static constexpr double GrainTravel = 48;     // stage units of rubbing between two grains
    static constexpr double FirstGrainAfter = 8;  // units a new stroke travels before its first grain
    static constexpr const char* Grains[2] = {"scratch_grain1", "scratch_grain2"};

    explicit ScratchReveal(Clip& root);
    ~ScratchReveal() override;

    // The frame action of page 1 .. 8 (Scene 6 frames 5 .. 12), after the banner is hidden and the
    // root stopped.
    void setUpPage(int page) override;

    void initEraser();
    void startDrawing(PointerEvent& e);
    void maskMove(PointerEvent& e);
    void stopDrawing(PointerEvent& e);
    void maskOut(PointerEvent& e);
    void maskOver(PointerEvent& e);
    int percentage() const;
    void reset();
    void fl_MouseClickHandler();    // reveal all
    void fl_MouseClickHandler_2();  // next page
    void fl_MouseClickHandler_3();  // previous page

private:
    void setUpFirstPage();
    void coverWith(int page);
    void listenForTaps(int page);
    void turnPage(bool forward);
    void hideCover();
    void rubHeard(Point from, Point to);

    std::shared_ptr<Bitmap> m_erasable;  // on the root, masking the cover; never drawn by itself
    std::shared_ptr<Surface> m_drawn;    // the eraser path drawn since the last clear
    std::weak_ptr<DisplayObject> m_cover;
    VectorPath m_eraser;  // the eraser's stroke, holding the segment being drawn
    Point m_pen;          // stage units: where the next segment starts
    std::bitset<MaxCells> m_cells;
    double m_travel = 0;  // units rubbed over the cover since the last grain
    int m_grains = 0;     // grains played: which one comes next
};

// Attaches the book to the root, with the children its pages need.
void registerScratchReveal(BehaviourRegistry& registry);

}  // namespace tt

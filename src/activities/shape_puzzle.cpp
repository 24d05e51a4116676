/*
 * Runs drag-and-drop puzzles whose pieces, shadows and stars are found by numbered child names. A
 * press stores the piece's number and starting place in the clip's fields and starts the stage's
 * drag; the release reads them back, judges the drop, moves the piece and has the star row light a
 * star or sound the miss. The action of frame 1 comes before any of this, as it attaches the
 * handlers.
 */
#include "activities/shape_puzzle.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/stage.h"

namespace tt {

namespace {

constexpr ShapePuzzleRow kRows[] = {
#include "activities/shape_puzzle_rows.inc"
};

std::string numbered(const char* prefix, int k) { return prefix + std::to_string(k); }

// A real number truncated toward zero into a 32-bit integer; out-of-range values saturate.
int truncated(double v) {
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Two pieces ask for seven children: shapeA1, ShadowShapeA1, star1, the same three with 2, and
// goodM.
std::vector<RequiredChild> requiredOf(const ShapePuzzleRow& row) {
    std::vector<RequiredChild> out;
    for (int k = 1; k <= row.pieces; ++k) {
        out.emplace_back(numbered("shapeA", k), ChildKind::Clip);
        out.emplace_back(numbered("ShadowShapeA", k));
        out.emplace_back(numbered("star", k), ChildKind::Clip);
    }
    out.emplace_back("goodM", ChildKind::Clip);
    return out;
}

}  // namespace

ShapePuzzle::ShapePuzzle(Clip& self, const ShapePuzzleRow& row)
    : Behaviour(self), m_pieces(row.pieces), m_stars(*this, row.pieces, row.sounds) {
    Fields& f = self.fields();
    for (int k = 1; k <= m_pieces; ++k) f.setInt(numbered("shapeATrue", k), 0);
    f.setInt("i", 0);
    f.setInt("xxx", 0);
    f.setInt("yyy", 0);
    self.setFrameAction(1, [this] { setUp(); });
}

void ShapePuzzle::setUp() {
    m_stars.hideAll();
    Clip& clip = self();
    for (int k = 1; k <= m_pieces; ++k) {
        DisplayObject* piece = clip.child(numbered("shapeA", k));
        if (!piece) continue;
        piece->on(EventType::Press, numbered("click_shape_This_DOWN", k),
                  [this, k](PointerEvent&) { pressPiece(k); });
        piece->on(EventType::Release, "click_shape_This_UP", [this](PointerEvent&) { releasePiece(); });
    }
}

void ShapePuzzle::pressPiece(int k) {
    Fields& f = self().fields();
    f.setInt("i", k);
    if (f.getInt(numbered("shapeATrue", k)) == 1) return;
    DisplayObject* piece = self().child(numbered("shapeA", k));
    if (!piece) return;
    stage().startDrag(*piece);
    // The way back is kept in whole units: a piece picked up at x = 10.7 returns to 10 after a
    // miss.
    f.setInt("xxx", truncated(piece->x()));
    f.setInt("yyy", truncated(piece->y()));
}

void ShapePuzzle::releasePiece() {
    Fields& f = self().fields();
    const int k = f.getInt("i");
    // Field i is 0 until the first press, so there is no piece to judge yet.
    if (k == 0) return;
    stage().stopDrag();
    DisplayObject* piece = self().child(numbered("shapeA", k));
    DisplayObject* shadow = self().child(numbered("ShadowShapeA", k));
    if (!piece || !shadow) return;
    const double halfW = piece->width() / 2;
    const double halfH = piece->height() / 2;
    // Differences of truncated centres, in 64 bits so that saturated values cannot overflow.
    const long long dx =
        static_cast<long long>(truncated(piece->x() + halfW)) - truncated(shadow->x() + shadow->width() / 2);
    const long long dy =
        static_cast<long long>(truncated(piece->y() + halfH)) - truncated(shadow->y() + shadow->height() / 2);
    // The bounds are inclusive. A piece 101 units wide has halfW 50.5, so a dx of 50 hits and one
    // of 51 misses.
    const bool hit =
        std::fabs(static_cast<double>(dx)) <= halfW && std::fabs(static_cast<double>(dy)) <= halfH;
    const std::string placed = numbered("shapeATrue", k);
    if (hit) {
        piece->setPosition(shadow->x(), shadow->y());
        // The flag is read before it is set: a placed piece that is pressed and released again is
        // judged again, and a second hit must not light another star.
        if (f.getInt(placed) != 1) m_stars.revealNext();
        f.setInt(placed, 1);
    } else {
        m_stars.wronig1Sound();
        piece->setPosition(f.getInt("xxx"), f.getInt("yyy"));
    }
}

void registerShapePuzzles(BehaviourRegistry& registry) {
    registerFamilyWith<ShapePuzzle>(registry, kRows, requiredOf);
    registerSuccessShows(registry);
}

}  // namespace tt

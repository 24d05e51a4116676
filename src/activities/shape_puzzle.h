#pragma once

#include "activities/star_row.h"
#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct ShapePuzzleRow {
    const char* className;
    int pieces;  // N: pieces shapeA1 … shapeAN, their shadows ShadowShapeA1 … and stars star1 … starN
    StarSounds sounds;
};

// A drag-a-piece-onto-its-shadow puzzle. Each piece has its own press handler; one release handler,
// on every piece, judges the piece pressed last (field i), whichever piece the finger is lifted on.
// A drop hits when the piece's centre lies within half the piece's size of its shadow's centre on
// each axis (centres truncated toward zero, the half sizes exact); a hit snaps the piece onto its
// shadow's origin and lights the next star, a miss plays the wrong sound and puts the piece back
// where its drag began (xxx, yyy). A placed piece (shapeATrue k = 1) stays placed.
class ShapePuzzle : public Behaviour {
public:
    ShapePuzzle(Clip& self, const ShapePuzzleRow& row);

private:
    void setUp();
    void pressPiece(int k);
    void releasePiece();

    int m_pieces;
    StarRow m_stars;
};

void registerShapePuzzles(BehaviourRegistry& registry);

}  // namespace tt

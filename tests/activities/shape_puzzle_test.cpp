// The shape puzzle judges the piece pressed last on every release, with a tolerance of half the
// piece's size around its shadow's centre, and lights its stars strictly in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/shape_puzzle.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// A 3-piece member placed at (100, 50) on the page. Pieces and shadows are 40 x 40 squares with
// their origin at the top-left. Shadow 3 lies left of the puzzle's origin, so that its centre is
// negative; shadow 2 has a fractional origin. Piece 2 is above piece 1, piece 3 above both.
const char* kPuzzlePage = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: puzzle, symbol: Symbol37_2003, x: 100, y: 50}
      - {name: cover, symbol: Cover, x: 600, y: 380}
  - name: Cover
    layers: [{shape: {rect: [0, 0, 100, 60], fill: "#3366FF"}}]
  - name: Square
    layers: [{shape: {rect: [0, 0, 40, 40], fill: "#FF8800"}}]
  - name: Dot
    layers: [{shape: {rect: [0, 0, 10, 10], fill: "#FFCC00"}}]
  - name: Art_GoodShow
    frames: 6
    layers: [{shape: {rect: [0, 0, 30, 30], fill: "#00AA00"}}]
  - name: Symbol37_2003
    layers:
      - {name: ShadowShapeA1, symbol: Square, x: 20, y: 20}
      - {name: ShadowShapeA2, symbol: Square, x: 80.5, y: 20.25}
      - {name: ShadowShapeA3, symbol: Square, x: -60, y: 20}
      - {name: shapeA1, symbol: Square, x: 300, y: 300}
      - {name: shapeA2, symbol: Square, x: 360, y: 300}
      - {name: shapeA3, symbol: Square, x: 420, y: 300}
      - {name: star1, symbol: Dot, x: 0, y: 0}
      - {name: star2, symbol: Dot, x: 12, y: 0}
      - {name: star3, symbol: Dot, x: 24, y: 0}
      - {name: goodM, symbol: Art_GoodShow, x: 200, y: 0}
)";

constexpr double OriginX = 100, OriginY = 50;  // the puzzle's origin on the stage

struct Puzzle {
    Puzzle() {
        registerShapePuzzles(registry);
        h = test::StageHarness::fromText(kPuzzlePage, registry);
        clip = h->clip("puzzle");
        sounds().clear();
    }
    std::vector<std::string>& sounds() { return h->fakes.sound.events; }
    DisplayObject& piece(int k) const { return *clip->child("shapeA" + std::to_string(k)); }
    bool lit(const std::string& name) const { return clip->child(name)->visible(); }
    int field(const std::string& name) const { return clip->fields().getInt(name); }
    // Pointer events at a point given in the puzzle's coordinates.
    void press(double x, double y) { h->stage.pointerPress({OriginX + x, OriginY + y}); }
    void move(double x, double y) { h->stage.pointerMove({OriginX + x, OriginY + y}); }
    void release(double x, double y) { h->stage.pointerRelease({OriginX + x, OriginY + y}); }
    // A tap on piece k at its centre: the drop is judged where the piece rests.
    void tapPiece(int k) {
        DisplayObject& p = piece(k);
        const double x = p.x() + 20, y = p.y() + 20;
        press(x, y);
        release(x, y);
    }
    // Presses piece k at its centre and drops it with its origin at (x, y).
    void dropPiece(int k, double x, double y) {
        DisplayObject& p = piece(k);
        press(p.x() + 20, p.y() + 20);
        move(x + 20, y + 20);
        release(x + 20, y + 20);
    }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
    Clip* clip = nullptr;
};

const std::vector<std::string> kStar = {"stopAll", "stara1"};
const std::vector<std::string> kWrong = {"stopAll", "wronig1"};
const std::vector<std::string> kGood = {"stopAll", "good1"};

TEST(ShapePuzzle, SetUpHidesTheStarsAndTheSuccessClipAndShowsEveryFieldAtZero) {
    Puzzle p;
    ASSERT_NE(p.clip, nullptr);
    for (const char* name : {"star1", "star2", "star3", "goodM"}) EXPECT_FALSE(p.lit(name)) << name;
    for (const char* name : {"shapeATrue1", "shapeATrue2", "shapeATrue3", "i", "xxx", "yyy"}) {
        EXPECT_TRUE(p.clip->fields().has(name)) << name;
        EXPECT_EQ(p.field(name), 0) << name;
    }
    EXPECT_TRUE(p.sounds().empty());
}

TEST(ShapePuzzle, ADropHitsWithinExactlyHalfThePieceSizeOfTheShadowCentre) {
    // Piece 1 (40 x 40) rests with its centre (dx, dy) from shadow 1's centre, and is tapped.
    struct Case {
        double dx, dy;
        bool hit;
    };
    const Case
        cases[] =
            {
                {20, 0, true},  {21, 0, false},  {-20, 0, true},  {-21, 0, false},
                {0, 20, true},  {0, 21, false},  {0, -20, true},  {0, -21, false},
                {20, 20, true}, {20, 21, false}, {20.9, 0, true},  // the centre truncates to 20 from the
                                                                   // shadow's
            };
    for (const Case& c : cases) {
        Puzzle p;
        p.piece(1).setPosition(20 + c.dx, 20 + c.dy);
        p.tapPiece(1);
        const std::string what = "dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy);
        EXPECT_EQ(p.field("shapeATrue1"), c.hit ? 1 : 0) << what;
        EXPECT_EQ(p.lit("star1"), c.hit) << what;
        EXPECT_EQ(p.sounds(), c.hit ? kStar : kWrong) << what;
        if (c.hit) {
            EXPECT_EQ(p.piece(1).x(), 20) << what;
            EXPECT_EQ(p.piece(1).y(), 20) << what;
        } else {  // back where the tap picked it up, truncated
            EXPECT_EQ(p.piece(1).x(), static_cast<int>(20 + c.dx)) << what;
            EXPECT_EQ(p.piece(1).y(), static_cast<int>(20 + c.dy)) << what;
        }
    }
}

TEST(ShapePuzzle, CentresTruncateTowardZeroAlsoWhenNegative) {
    // Shadow 3's centre is at x = -40: a piece centre of -60.9 truncates to -60 (a hit), one of
    // -19.1 to -19 (a miss); rounding down would give the opposite answers.
    struct Case {
        double centreX;
        bool hit;
    };
    for (Case c : {Case{-60.9, true}, Case{-19.1, false}, Case{-19.9, false}, Case{-60, true}}) {
        Puzzle p;
        p.piece(3).setPosition(c.centreX - 20, 20);
        p.tapPiece(3);
        EXPECT_EQ(p.field("shapeATrue3"), c.hit ? 1 : 0) << c.centreX;
        EXPECT_EQ(p.sounds(), c.hit ? kStar : kWrong) << c.centreX;
    }
}

TEST(ShapePuzzle, ABadDropReturnsThePieceToItsPickupPositionTruncatedTowardZero) {
    struct Case {
        double x, y;
        int savedX, savedY;
    };
    for (Case c :
         {Case{250.5, 300.75, 250, 300}, Case{-20.5, 300.5, -20, 300}, Case{260.25, -30.75, 260, -30}}) {
        Puzzle p;
        p.piece(1).setPosition(c.x, c.y);
        p.dropPiece(1, 400, 200);
        EXPECT_EQ(p.field("xxx"), c.savedX);
        EXPECT_EQ(p.field("yyy"), c.savedY);
        EXPECT_EQ(p.piece(1).x(), c.savedX);
        EXPECT_EQ(p.piece(1).y(), c.savedY);
        EXPECT_EQ(p.sounds(), kWrong);
        EXPECT_EQ(p.h->stage.dragging(), nullptr);
    }
}

TEST(ShapePuzzle, AGoodDropSnapsOntoTheShadowOriginExactly) {
    Puzzle p;
    p.dropPiece(2, 75, 30);  // within 20 of shadow 2 at (80.5, 20.25)
    EXPECT_EQ(p.piece(2).x(), 80.5);
    EXPECT_EQ(p.piece(2).y(), 20.25);
    EXPECT_EQ(p.field("shapeATrue2"), 1);
    EXPECT_EQ(p.field("i"), 2);
    EXPECT_TRUE(p.lit("star1"));
    EXPECT_FALSE(p.lit("star2"));
    EXPECT_EQ(p.sounds(), kStar);
}

TEST(ShapePuzzle, AReleaseOnNoPieceIsNotHeardAndTheDragGoesOn) {
    Puzzle p;
    p.press(310, 310);  // 10 into piece 1
    ASSERT_EQ(p.h->stage.dragging(), &p.piece(1));
    p.move(510, 340);  // under the page's cover
    EXPECT_EQ(p.piece(1).x(), 500);
    EXPECT_EQ(p.piece(1).y(), 330);
    p.release(510, 340);
    EXPECT_EQ(p.h->stage.dragging(), &p.piece(1));
    EXPECT_TRUE(p.sounds().empty());
    p.move(30, 30);
    p.release(30, 30);
    EXPECT_EQ(p.h->stage.dragging(), nullptr);
    EXPECT_EQ(p.piece(1).x(), 20);
    EXPECT_EQ(p.field("shapeATrue1"), 1);
    EXPECT_EQ(p.sounds(), kStar);
}

TEST(ShapePuzzle, AReleaseOnAPieceStackedAboveIsJudgedForTheDraggedPiece) {
    Puzzle p;
    p.piece(2).setPosition(30, 30);  // loose, over shadow 1 and out of reach of its own shadow
    p.press(310, 310);
    p.move(30, 30);  // piece 1 onto shadow 1, under piece 2
    const std::vector<std::string> none;
    EXPECT_EQ(p.sounds(), none);
    p.h->stage.pointerRelease({OriginX + 40, OriginY + 40});
    EXPECT_EQ(p.h->stage.hitTest({OriginX + 40, OriginY + 40}), &p.piece(2));
    EXPECT_EQ(p.field("shapeATrue1"), 1);
    EXPECT_EQ(p.field("shapeATrue2"), 0);
    EXPECT_EQ(p.piece(1).x(), 20);
    EXPECT_EQ(p.piece(2).x(), 30);
    EXPECT_EQ(p.sounds(), kStar);

    // Where pieces overlap, a press takes the topmost one only.
    Puzzle top;
    top.piece(2).setPosition(310, 310);  // over piece 1's lower right
    top.press(330, 330);
    EXPECT_EQ(top.h->stage.dragging(), &top.piece(2));
    EXPECT_EQ(top.field("i"), 2);
    top.move(340, 340);
    EXPECT_EQ(top.piece(1).x(), 300);
    EXPECT_EQ(top.piece(2).x(), 320);

    // The same on a miss: piece 1 goes back, piece 2 stays.
    Puzzle q;
    q.piece(2).setPosition(200, 200);
    q.press(310, 310);
    q.move(210, 210);
    q.release(215, 215);
    EXPECT_EQ(q.piece(1).x(), 300);
    EXPECT_EQ(q.piece(1).y(), 300);
    EXPECT_EQ(q.piece(2).x(), 200);
    EXPECT_EQ(q.field("i"), 1);
    EXPECT_EQ(q.sounds(), kWrong);
}

TEST(ShapePuzzle, APressOffThePiecesIsJudgedForTheCurrentPieceWhenReleasedOnOne) {
    // Before any press on a piece: nothing.
    {
        Puzzle p;
        p.press(200, 100);
        p.move(320, 320);
        p.release(320, 320);
        EXPECT_TRUE(p.sounds().empty());
        EXPECT_EQ(p.field("i"), 0);
        EXPECT_EQ(p.piece(1).x(), 300);
    }
    // After a bad drop of a loose piece: the wrong sound again, and it stays at its saved origin.
    {
        Puzzle p;
        p.piece(1).setPosition(250.5, 300);
        p.dropPiece(1, 400, 200);
        p.sounds().clear();
        p.press(200, 100);
        p.release(260, 310);
        EXPECT_EQ(p.sounds(), kWrong);
        EXPECT_EQ(p.piece(1).x(), 250);
        EXPECT_EQ(p.field("shapeATrue1"), 0);
    }
    // A loose current piece that rests within its shadow's reach is placed by such a release.
    {
        Puzzle p;
        p.dropPiece(1, 400, 200);
        p.piece(1).setPosition(25, 25);
        p.sounds().clear();
        p.press(200, 100);
        p.release(35, 35);
        EXPECT_EQ(p.field("shapeATrue1"), 1);
        EXPECT_EQ(p.piece(1).x(), 20);
        EXPECT_EQ(p.sounds(), kStar);
    }
    // After a placement: the placed piece is snapped again, silently.
    {
        Puzzle p;
        p.dropPiece(1, 22, 18);
        p.piece(1).setPosition(24, 21);  // nudged, still on its shadow
        p.sounds().clear();
        p.press(200, 100);
        p.release(40, 40);
        EXPECT_TRUE(p.sounds().empty());
        EXPECT_EQ(p.piece(1).x(), 20);
        EXPECT_EQ(p.piece(1).y(), 20);
        EXPECT_FALSE(p.lit("star2"));
    }
}

TEST(ShapePuzzle, APlacedPieceIsNotDraggedAndItsReleaseReSnapsItWithoutAStarOrASound) {
    Puzzle p;
    p.dropPiece(1, 20, 20);
    p.piece(2).setPosition(250.5, 300.5);
    p.dropPiece(2, 400, 200);  // a miss: saved origin 250, 300
    p.sounds().clear();
    p.press(40, 40);
    EXPECT_EQ(p.field("i"), 1);
    EXPECT_EQ(p.h->stage.dragging(), nullptr);
    EXPECT_EQ(p.field("xxx"), 250);  // left as it was
    EXPECT_EQ(p.field("yyy"), 300);
    p.move(200, 200);
    EXPECT_EQ(p.piece(1).x(), 20);
    p.release(200, 200);  // on the page: not heard
    p.press(40, 40);
    p.release(40, 40);
    EXPECT_TRUE(p.sounds().empty());
    EXPECT_EQ(p.piece(1).x(), 20);
    EXPECT_TRUE(p.lit("star1"));
    EXPECT_FALSE(p.lit("star2"));
}

TEST(ShapePuzzle, StarsLightInOrderAndTheThirdDistinctPieceBringsOnlyTheSuccess) {
    const int orders[][3] = {{1, 2, 3}, {3, 1, 2}, {2, 3, 1}};
    const double shadowX[] = {0, 20, 80.5, -60};
    for (const auto& order : orders) {
        Puzzle p;
        std::vector<std::string> expected;
        for (int step = 0; step < 3; ++step) {
            const int k = order[step];
            p.dropPiece(k, shadowX[k] + 5, 25);
            // The same piece dropped again is snapped and counts nothing.
            if (step == 0) {
                p.press(shadowX[k] + 20, 40);
                p.release(shadowX[k] + 20, 40);
            }
            for (int s = 1; s <= 3; ++s) EXPECT_EQ(p.lit("star" + std::to_string(s)), s <= step + 1);
            EXPECT_EQ(p.lit("goodM"), step == 2);
        }
        expected.insert(expected.end(), kStar.begin(), kStar.end());
        expected.insert(expected.end(), kStar.begin(), kStar.end());
        expected.insert(expected.end(), kGood.begin(), kGood.end());
        EXPECT_EQ(p.sounds(), expected) << order[0] << order[1] << order[2];
        Clip* good = p.clip->childClip("goodM");
        EXPECT_EQ(good->frame(), 3);
        EXPECT_TRUE(good->isPlaying());
    }
}

TEST(ShapePuzzle, NothingHappensAfterTheSolveAndTheSuccessShowRestsAtItsEnd) {
    Puzzle p;
    p.dropPiece(1, 20, 20);
    p.dropPiece(2, 80, 20);
    p.dropPiece(3, -60, 20);
    Clip* good = p.clip->childClip("goodM");
    ASSERT_TRUE(good->visible());
    p.sounds().clear();
    for (int k = 1; k <= 3; ++k) {
        p.tapPiece(k);
        const DisplayObject& piece = p.piece(k);
        p.press(piece.x() + 20, piece.y() + 20);
        p.move(350, 350);
        p.release(350, 350);
    }
    EXPECT_TRUE(p.sounds().empty());
    EXPECT_EQ(p.piece(1).x(), 20);
    EXPECT_EQ(p.piece(2).x(), 80.5);
    EXPECT_EQ(p.piece(3).x(), -60);
    for (const char* name : {"star1", "star2", "star3", "goodM"}) EXPECT_TRUE(p.lit(name)) << name;
    p.h->tick(3);
    EXPECT_EQ(good->frame(), 6);
    EXPECT_FALSE(good->isPlaying());
    p.h->tick(5);
    EXPECT_EQ(good->frame(), 6);
    EXPECT_TRUE(good->visible());
}

TEST(ShapePuzzle, EveryFeedbackSoundFirstStopsAllSounds) {
    Puzzle p;
    p.h->fakes.services.sound->play("song_twinkle");  // another clip's song
    p.dropPiece(1, 400, 200);
    p.dropPiece(1, 20, 20);
    p.dropPiece(2, 80, 20);
    p.dropPiece(3, -60, 20);
    const std::vector<std::string> expected = {"song_twinkle", "stopAll", "wronig1", "stopAll", "stara1",
                                               "stopAll",      "stara1",  "stopAll", "good1"};
    EXPECT_EQ(p.sounds(), expected);
}

TEST(ShapePuzzle, AMemberWithoutAPiecesShadowOrWithAPictureForAStarDoesNotLoad) {
    // The 3-piece fixture with shadow 2 left out, and with star 3 drawn as a plain shape.
    struct Case {
        std::string from, to, message;
    };
    const Case cases[] = {
        {"      - {name: ShadowShapeA2, symbol: Square, x: 80.5, y: 20.25}\n", "",
         "'Symbol37_2003' needs a child named 'ShadowShapeA2'"},
        {"      - {name: star3, symbol: Dot, x: 24, y: 0}\n",
         "      - {name: star3, shape: {rect: [0, 0, 10, 10], fill: \"#FFCC00\"}}\n",
         "'Symbol37_2003' needs its child 'star3' to be a clip, not a graphic"},
    };
    for (const Case& c : cases) {
        BehaviourRegistry registry;
        registerShapePuzzles(registry);
        std::string text = kPuzzlePage;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        ContentLoader::Options options;
        options.registry = &registry;
        ContentLoader loader(options);
        loader.addText(text, "inline.yaml");
        SymbolLibrary library;
        EXPECT_FALSE(loader.finish(library));
        EXPECT_NE(loader.errorText().find(c.message), std::string::npos) << loader.errorText();
    }
}

}  // namespace
}  // namespace tt

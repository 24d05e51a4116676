// A layer with `mask: NAME` masks its sibling NAME, whatever their drawing order and whichever of
// the two is created first: the named sibling takes the pointer only where the mask is, and the
// mask itself takes none. (The renderer's tests check the drawing; this checks the link.)
#include <gtest/gtest.h>

#include "support/stage_harness.h"

namespace tt::test {
namespace {

struct MaskCase {
    const char* name;
    const char* layers;  // the root's layers: `pic` (a 100 x 100 box at 100, 100) and `window`
    int frame;           // the root frame on which both are shown
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// The window covers the left half of the picture.
constexpr const char* Pic = "      - {name: pic, symbol: Box, x: 100, y: 100";
constexpr const char* Window =
    "      - {name: window, shape: {rect: [100, 100, 50, 100], fill: \"#000000\"}, mask: pic";

std::string layer(const char* base, const char* frames) {
    return std::string(base) + (frames[0] ? std::string(", frames: ") + frames : "") + "}\n";
}

constexpr const char* BoardHead =
    "root: Board\nsymbols:\n  - name: Board\n    frames: 2\n    layers:\n"
    "      - {shape: {rect: [0, 0, 800, 480], fill: \"#FFFFFF\"}}\n";
constexpr const char* BoxSymbol =
    "  - name: Box\n    layers:\n      - {shape: {rect: [0, 0, 100, 100], fill: \"#FF0000\"}}\n";

class MaskLink : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskLink, TheNamedSiblingIsMaskedNotTheMask) {
    const std::string yaml = std::string(BoardHead) + GetParam().layers + BoxSymbol;
    BehaviourRegistry registry;
    auto h = StageHarness::fromText(yaml, registry);
    ASSERT_TRUE(h);
    h->root().showFrame(GetParam().frame);
    DisplayObject* pic = h->find("pic");
    DisplayObject* window = h->find("window");
    ASSERT_TRUE(pic && window);

    EXPECT_EQ(pic->mask().get(), window);
    EXPECT_EQ(window->mask(), nullptr);
    EXPECT_TRUE(window->isMaskOfSomething());
    EXPECT_FALSE(pic->isMaskOfSomething());
    // Inside the window the picture takes the pointer; outside it, nothing of the two does.
    EXPECT_EQ(h->stage.hitTest({120, 150}), pic);
    EXPECT_EQ(h->stage.hitTest({180, 150}), &h->root());
}

const std::string Both = layer(Pic, "") + layer(Window, "");
const std::string MaskBelow = layer(Window, "") + layer(Pic, "");
const std::string MaskLater = layer(Pic, "") + layer(Window, "[2, 2]");
const std::string PicLater = layer(Pic, "[2, 2]") + layer(Window, "");

const MaskCase kCases[] = {
    {"MaskAboveTheMasked", Both.c_str(), 1},
    {"MaskBelowTheMasked", MaskBelow.c_str(), 1},
    {"MaskCreatedAfterTheMasked", MaskLater.c_str(), 2},
    {"MaskedCreatedAfterTheMask", PicLater.c_str(), 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, MaskLink, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::test

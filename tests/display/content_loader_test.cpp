// Loading content: each kind of fault is reported as "file:line: what", and a good file gives the
// symbols, runs, keys and looks it describes.
#include <gtest/gtest.h>

#include <set>

#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "support/fixtures.h"

namespace tt::test {
namespace {

struct ErrorCase {
    const char* name;
    const char* yaml;
    int line;             // -1: a fault of no one file
    const char* message;  // part of the message
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LoaderErrors : public ::testing::TestWithParam<ErrorCase> {};

BehaviourRegistry registryNeedingChildren() {
    BehaviourRegistry r;
    r.add({"Needy", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; }, {"knob", "lamp"}});
    r.add({"Picky", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; },
           {{"key", ChildKind::Button}, {"face", ChildKind::Clip}}});
    r.add({"Cap_", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; }, {"word"}, true});
    return r;
}

TEST_P(LoaderErrors, NameFileLineAndFault) {
    const ErrorCase& c = GetParam();
    BehaviourRegistry registry = registryNeedingChildren();
    std::set<std::string> sounds{"beep"};
    ContentLoader loader({TT_TEST_FIXTURES, &registry, [&](const std::string& s) { return sounds.count(s) > 0; }});
    loader.addText(c.yaml, "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_FALSE(loader.errors().empty());
    const std::string& first = loader.errors().front();
    if (c.line >= 0) {
        EXPECT_EQ(first.rfind("inline.yaml:" + std::to_string(c.line) + ": ", 0), 0u) << first;
    }
    EXPECT_NE(first.find(c.message), std::string::npos) << first;
    EXPECT_EQ(library.root(), nullptr);
}

const ErrorCase kErrors[] = {
    {"MalformedYaml", "root: R\nsymbols:\n  - name: R\n    layers: [a, b\n", 5, "malformed YAML"},
    {"UnknownTopLevelKey", "root: R\nsymbol:\n  - name: R\n", 2, "unknown key 'symbol'"},
    {"UnknownSymbolKey", "root: R\nsymbols:\n  - name: R\n    frame: 3\n", 4, "unknown key 'frame'"},
    {"UnknownLayerKey", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: R2, scal: 2}\n  - name: R2\n",
     5, "unknown key 'scal'"},
    {"UnknownSymbol", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {name: a, symbol: Nope}\n", 5,
     "unknown symbol 'Nope'"},
    {"RunOutsideClip", "root: R\nsymbols:\n  - name: R\n    frames: 3\n    layers:\n      - {frames: [2, 9], shape: {rect: [0, 0, 1, 1]}}\n",
     6, "outside"},
    {"RunBackwards", "root: R\nsymbols:\n  - name: R\n    frames: 3\n    layers:\n      - {frames: [3, 2], shape: {rect: [0, 0, 1, 1]}}\n",
     6, "outside"},
    {"KeyOutsideRun",
     "root: R\nsymbols:\n  - name: R\n    frames: 9\n    layers:\n      - frames: [2, 4]\n        shape: {rect: [0, 0, 1, 1]}\n        keys:\n          - {frame: 5, x: 1}\n",
     9, "outside the layer's run"},
    {"LabelOutsideClip", "root: R\nsymbols:\n  - name: R\n    frames: 2\n    labels: {late: 3}\n", 5, "frame 3 lies outside"},
    {"DuplicateNameOnOneFrame",
     "root: R\nsymbols:\n  - name: R\n    frames: 5\n    layers:\n      - {name: a, frames: [1, 3], shape: {rect: [0, 0, 1, 1]}}\n      - {name: a, frames: [3, 5], shape: {rect: [0, 0, 1, 1]}}\n",
     7, "two children named 'a' on frame 3"},
    {"MissingRequiredChild",
     "root: R\nsymbols:\n  - name: R\n  - name: Needy\n    layers:\n      - {name: knob, shape: {rect: [0, 0, 1, 1]}}\n", 4,
     "'Needy' needs a child named 'lamp'"},
    {"RequiredButtonIsAClip",
     "root: R\nsymbols:\n  - name: R\n  - name: Face\n  - name: Picky\n    layers:\n      - {name: key, symbol: Face}\n"
     "      - {name: face, symbol: Face}\n",
     7, "'Picky' needs its child 'key' to be a button (kind: button), not a clip"},
    {"RequiredClipIsAGraphic",
     "root: R\nsymbols:\n  - name: R\n  - name: Key\n    kind: button\n    up: []\n  - name: Picky\n    layers:\n"
     "      - {name: key, symbol: Key}\n      - {name: face, shape: {rect: [0, 0, 1, 1]}}\n",
     10, "'Picky' needs its child 'face' to be a clip, not a graphic"},
    {"PrefixFamilyChecksItsMembers", "root: R\nsymbols:\n  - name: R\n  - name: Cap_hello\n", 4,
     "'Cap_hello' needs a child named 'word'"},
    {"UnknownFrameSound", "root: R\nsymbols:\n  - name: R\n    frames: 2\n    sounds: {2: [beep, bop]}\n", 5,
     "unknown sound 'bop'"},
    {"UnknownButtonSound", "root: R\nsymbols:\n  - name: R\n  - name: B\n    kind: button\n    sound: clang\n    up: []\n", 6,
     "unknown sound 'clang'"},
    {"MissingIcon", "root: R\nsymbols:\n  - name: R\n    layers:\n      - svg: {icon: no_such_icon, box: [0, 0, 9, 9]}\n", 5,
     "picture file not found"},
    {"MissingImage", "root: R\nsymbols:\n  - name: R\n    layers:\n      - image: {file: pictures/none.png, box: [0, 0, 9, 9]}\n", 5,
     "picture file not found"},
    {"UnquotedColour", "root: R\nsymbols:\n  - name: R\n    layers:\n      - shape:\n          rect: [0, 0, 1, 1]\n          fill: #FF0000\n", 7,
     "an unquoted # starts a comment"},
    {"NotANumber", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {x: left, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "expected a number for x"},
    {"TwoContentsInALayer", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: R, shape: {rect: [0, 0, 1, 1]}}\n",
     5, "exactly one of"},
    {"UnknownScene",
     "root: R\nsymbols:\n  - name: R\n    scenes:\n      - {name: S1, frames: 2}\n    layers:\n      - {scene: S9, shape: {rect: [0, 0, 1, 1]}}\n",
     7, "no scene named 'S9'"},
    {"SceneOutsideTheRoot", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {scene: S1, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "only the root has scenes"},
    {"ScenesAndFramesDisagree",
     "root: R\nsymbols:\n  - name: R\n    frames: 4\n    scenes:\n      - {name: S1, frames: 2}\n", 4, "the scenes hold 2 frames"},
    {"SymbolDefinedTwice", "root: R\nsymbols:\n  - name: R\n  - name: R\n", 4, "already defined at inline.yaml:3"},
    {"SymbolContainsItself",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: Loop}\n  - name: Loop\n    layers:\n      - {symbol: Loop}\n",
     8, "contains itself"},
    {"NoRootNamed", "symbols:\n  - name: R\n", -1, "content:0: no file names the root"},
    {"RootNotDefined", "root: Nowhere\nsymbols:\n  - name: R\n", 1, "'Nowhere' is not defined"},
    {"MaskTargetMissing", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {mask: cover, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "mask target 'cover'"},
    {"FramesInAButtonState",
     "root: R\nsymbols:\n  - name: R\n  - name: B\n    kind: button\n    up:\n      - {frames: [1, 2], shape: {rect: [0, 0, 1, 1]}}\n", 7,
     "not allowed in a button state"},
    {"ButtonKeyOnAClip", "root: R\nsymbols:\n  - name: R\n    up: []\n", 4, "unknown key 'up'"},
    {"DeepFlowNesting", "root: R\nsymbols: [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\n",
     2, "nested deeper"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoaderErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderErrorsAll, EveryFaultIsReportedNotOnlyTheFirst) {
    ContentLoader loader({TT_TEST_FIXTURES, nullptr, {}});
    loader.addText("root: R\nsymbols:\n  - name: R\n    frames: 2\n    labels: {a: 7}\n    layers:\n      - {symbol: X}\n",
                   "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    EXPECT_EQ(loader.errors().size(), 2u) << loader.errorText();
}

TEST(LoaderErrorsAll, UnreadableFolderAndFileAreErrors) {
    ContentLoader loader({TT_TEST_FIXTURES, nullptr, {}});
    loader.addDirectory(std::string(TT_TEST_FIXTURES) + "/no_such_folder");
    loader.addFile(std::string(TT_TEST_FIXTURES) + "/no_such_file.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    EXPECT_GE(loader.errors().size(), 2u);
}

TEST(LoaderGood, RunsKeysLooksAndScenesAreRead) {
    auto lib = loadFixture("loader_good.yaml");
    const SymbolDef* root = lib->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->frameCount, 7);
    ASSERT_EQ(root->scenes.size(), 2u);
    EXPECT_EQ(root->scenes[1].name, "Scene 2");
    EXPECT_EQ(root->scenes[1].firstFrame, 4);
    ASSERT_EQ(root->placements.size(), 3u);

    const Placement& menu = root->placements[0];  // scene 2 frames 2..3: absolute 5..6
    EXPECT_EQ(menu.firstFrame, 5);
    EXPECT_EQ(menu.lastFrame, 6);
    EXPECT_EQ(menu.symbolDef, lib->find("Menu"));
    ASSERT_EQ(menu.keys.size(), 2u);
    EXPECT_EQ(menu.keys[0].frame, 5);
    EXPECT_EQ(menu.keys[0].x, 10);  // the layer's own x
    EXPECT_EQ(menu.keys[0].alpha, 0.5);  // from the key on the run's first frame
    EXPECT_EQ(menu.keys[1].frame, 6);
    EXPECT_FALSE(menu.keys[1].tween);
    ASSERT_EQ(menu.filters.size(), 2u);
    const auto& bevel = std::get<BevelFilter>(menu.filters[0]);
    EXPECT_EQ(bevel.highlight, 0x80FFFFFFu);
    EXPECT_DOUBLE_EQ(bevel.strength, 1.5);
    EXPECT_EQ(std::get<DropShadowFilter>(menu.filters[1]).color, 0xFF000000u);
    ASSERT_TRUE(menu.pose.has_value());
    EXPECT_DOUBLE_EQ(menu.pose->m[12], 402.95);
    EXPECT_TRUE(menu.cached);

    const Placement& whole = root->placements[1];  // every frame of the root
    EXPECT_EQ(whole.firstFrame, 1);
    EXPECT_EQ(whole.lastFrame, 7);
    const auto& shape = std::get<ShapeDef>(*whole.graphic);
    EXPECT_EQ(shape.fill.kind, Fill::Kind::Linear);
    EXPECT_EQ(shape.fill.stops.size(), 2u);
    EXPECT_EQ(shape.stroke.color, 0x80112233u);

    const Placement& icon = root->placements[2];
    EXPECT_EQ(std::get<SvgDef>(*icon.graphic).file, std::string(TT_TEST_FIXTURES) + "/icons/star.svg");
    EXPECT_EQ(icon.maskName, "whole");

    const SymbolDef* menuDef = lib->find("Menu");
    EXPECT_EQ(menuDef->labels.at("end"), 3);
    EXPECT_EQ(menuDef->sounds.at(2), (std::vector<std::string>{"beep", "boop"}));
    const auto& text = std::get<TextDef>(*menuDef->placements[0].graphic);
    EXPECT_TRUE(text.html);
    EXPECT_TRUE(text.rightToLeft);
    EXPECT_EQ(text.align, TextDef::Align::Centre);
    EXPECT_EQ(text.color, 0xFF333333u);

    const SymbolDef* button = lib->find("Key");
    EXPECT_EQ(button->kind, SymbolDef::Kind::Button);
    EXPECT_EQ(button->downSound, "note_c4");
    EXPECT_EQ(button->up.size(), 1u);
    EXPECT_TRUE(button->hit.empty());  // the up state serves as hit state when the button is made
}

TEST(LoaderGood, TheAppsContentLoads) {
    ContentLoader loader({std::string(TT_BUILD_DIR) + "/assets", nullptr, {}});
    loader.addDirectory(std::string(TT_BUILD_DIR) + "/assets/content");
    SymbolLibrary library;
    EXPECT_TRUE(loader.finish(library)) << loader.errorText();
    ASSERT_NE(library.root(), nullptr);
    EXPECT_EQ(library.root()->scenes.size(), 8u);
}

}  // namespace
}  // namespace tt::test

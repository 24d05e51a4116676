// Loading content: each kind of fault is reported as "file:line: what", and a good file gives the
// symbols, runs, keys and looks it describes.
#include "platform/display/content_loader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "platform/display/behaviour.h"
#include "platform/display/symbol.h"
#include "support/fixtures.h"

namespace tt::test {
namespace {

// Feeds yaml text or small folders to a ContentLoader and checks what finish() gives: a filled
// SymbolLibrary, or false and a list of error strings. Tests that hold a loader add their content
// first, call finish() once and then read errors(). Tables of faults run through parameterized
// suites, one row to a test, and small builder functions write the yaml that is too long or too
// deep to spell out. The remaining tests cover size bounds, files on disk, registry entries and
// the values read from good content.
struct ErrorCase {
    const char* name;
    std::string yaml;
    int line;             // -1: a fault of no one file
    const char* message;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter; without it
// a failing case would show as a dump of the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LoaderErrors : public ::testing::TestWithParam<ErrorCase> {};

// Entries that give content something to violate. Needy names two children of no stated kind, so a
// shape will do for either; Picky also fixes the kinds; the last argument of Cap_ makes it match
// by prefix. The factories may return null because these tests only load content and never make a
// clip.
BehaviourRegistry registryNeedingChildren() {
    BehaviourRegistry r;
    r.add({"Needy", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; }, {"knob", "lamp"}});
    r.add({"Picky", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; },
           {{"key", ChildKind::Button}, {"face", ChildKind::Clip}}});
    r.add({"Cap_", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; }, {"word"}, true});
    return r;
}

// Only the first error is compared, so a row may cause further ones, but the fault it is about has
// to be reported first.
TEST_P(LoaderErrors, NameFileLineAndFault) {
    const ErrorCase& c = GetParam();
    BehaviourRegistry registry = registryNeedingChildren();
    // The loader asks this function about sound names. With beep as the one known sound, bop and
    // clang in the table count as unknown.
    std::set<std::string> sounds{"beep"};
    ContentLoader loader({TT_TEST_FIXTURES, &registry, [&](const std::string& s) { return sounds.count(s) > 0; }});
    loader.addText(c.yaml, "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_FALSE(loader.errors().empty());
    const std::string& first = loader.errors().front();
    // Searching backwards from position 0 can match at the start only, so this checks the prefix
    // with the file and line. A row with line -1 skips it and may put its prefix in the message
    // instead, as NoRootNamed does with content:0.
    if (c.line >= 0) {
        EXPECT_EQ(first.rfind("inline.yaml:" + std::to_string(c.line) + ": ", 0), 0u) << first;
    }
    EXPECT_NE(first.find(c.message), std::string::npos) << first;
    // A failed finish() leaves the library without a root, so no half-read content can be played.
    EXPECT_EQ(library.root(), nullptr);
}

// A root placing F<levels>, each F<n> placing F<n-1> `children` times, F1 that many rectangles.
std::string fanOut(int children, int levels) {
    std::string y =
        "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: F" + std::to_string(levels) + "}\n";
    for (int level = levels; level >= 1; --level) {
        y += "  - name: F" + std::to_string(level) + "\n    layers:\n";
        // The differing x keeps the repeated children apart in place; they need no names, so they
        // cannot clash over one.
        for (int i = 0; i < children; ++i)
            y += level > 1
                     ? "      - {symbol: F" + std::to_string(level - 1) + ", x: " + std::to_string(i) + "}\n"
                     : "      - {shape: {rect: [" + std::to_string(i) + ", 0, 1, 1]}}\n";
    }
    return y;
}

// Gives an empty string for n of 0 or less. The fault tables call it while they are initialised,
// to build nesting of a chosen depth.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A layer of the root on line 5, with the given keys.
std::string rootLayer(const std::string& keys) {
    return "root: R\nsymbols:\n  - name: R\n    layers:\n      - {" + keys + "}\n";
}

// Maps nested in block form, each one deeper than the last, from line 5 on.
std::string deepBlock(int depth) {
    std::string y = "root: R\nsymbols:\n  - name: R\n    layers:\n";
    for (int i = 0; i < depth; ++i) y += std::string(6 + i, ' ') + "k" + std::to_string(i) + ":\n";
    return y;
}

// A chain of symbols, each holding the next: depth symbols deep.
std::string symbolChain(int depth) {
    std::string y = "root: S0\nsymbols:\n";
    for (int i = 0; i + 1 < depth; ++i)
        y += "  - {name: S" + std::to_string(i) + ", layers: [{symbol: S" + std::to_string(i + 1) + "}]}\n";
    return y + "  - {name: S" + std::to_string(depth - 1) + "}\n";
}

// Must stay above the tables that join it into their rows: objects of one source file that need
// run-time initialisation are initialised in the order of their definition.
const std::string kRect = "shape: {rect: [0, 0, 1, 1]}";

const ErrorCase kErrors[] = {
    {"MalformedYaml", "root: R\nsymbols:\n  - name: R\n    layers: [a, b\n", 5, "malformed YAML"},
    {"UnknownTopLevelKey", "root: R\nsymbol:\n  - name: R\n", 2, "unknown key 'symbol'"},
    {"UnknownSymbolKey", "root: R\nsymbols:\n  - name: R\n    frame: 3\n", 4, "unknown key 'frame'"},
    {"UnknownLayerKey",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: R2, scal: 2}\n  - name: R2\n", 5,
     "unknown key 'scal'"},
    {"UnknownSymbol", "root: R\nsymbols:\n  - name: R\n    layers:\n      - {name: a, symbol: Nope}\n", 5,
     "unknown symbol 'Nope'"},
    {"RunOutsideClip",
     "root: R\nsymbols:\n  - name: R\n    frames: 3\n    layers:\n      - {frames: [2, 9], shape: {rect: [0, "
     "0, 1, 1]}}\n",
     6, "outside"},
    {"RunBackwards",
     "root: R\nsymbols:\n  - name: R\n    frames: 3\n    layers:\n      - {frames: [3, 2], shape: {rect: [0, "
     "0, 1, 1]}}\n",
     6, "outside"},
    {"KeyOutsideRun",
     "root: R\nsymbols:\n  - name: R\n    frames: 9\n    layers:\n      - frames: [2, 4]\n        shape: "
     "{rect: [0, 0, 1, 1]}\n        keys:\n          - {frame: 5, x: 1}\n",
     9, "outside the layer's run"},
    {"LabelOutsideClip", "root: R\nsymbols:\n  - name: R\n    frames: 2\n    labels: {late: 3}\n", 5,
     "frame 3 lies outside"},
    {"DuplicateNameOnOneFrame",
     "root: R\nsymbols:\n  - name: R\n    frames: 5\n    layers:\n      - {name: a, frames: [1, 3], shape: "
     "{rect: [0, 0, 1, 1]}}\n      - {name: a, frames: [3, 5], shape: {rect: [0, 0, 1, 1]}}\n",
     7, "two children named 'a' on frame 3"},
    {"MissingRequiredChild",
     "root: R\nsymbols:\n  - name: R\n  - name: Needy\n    layers:\n      - {name: knob, shape: {rect: [0, "
     "0, 1, 1]}}\n",
     4, "'Needy' needs a child named 'lamp'"},
    {"RequiredButtonIsAClip",
     "root: R\nsymbols:\n  - name: R\n  - name: Face\n  - name: Picky\n    layers:\n      - {name: key, "
     "symbol: Face}\n"
     "      - {name: face, symbol: Face}\n",
     7, "'Picky' needs its child 'key' to be a button (kind: button), not a clip"},
    {"RequiredClipIsAGraphic",
     "root: R\nsymbols:\n  - name: R\n  - name: Key\n    kind: button\n    up: []\n  - name: Picky\n    "
     "layers:\n"
     "      - {name: key, symbol: Key}\n      - {name: face, shape: {rect: [0, 0, 1, 1]}}\n",
     10, "'Picky' needs its child 'face' to be a clip, not a graphic"},
    {"PrefixFamilyChecksItsMembers", "root: R\nsymbols:\n  - name: R\n  - name: Cap_hello\n", 4,
     "'Cap_hello' needs a child named 'word'"},
    {"UnknownFrameSound", "root: R\nsymbols:\n  - name: R\n    frames: 2\n    sounds: {2: [beep, bop]}\n", 5,
     "unknown sound 'bop'"},
    {"UnknownButtonSound",
     "root: R\nsymbols:\n  - name: R\n  - name: B\n    kind: button\n    sound: clang\n    up: []\n", 6,
     "unknown sound 'clang'"},
    {"MissingIcon",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - svg: {icon: no_such_icon, box: [0, 0, 9, 9]}\n", 5,
     "picture file not found"},
    {"MissingImage",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - image: {file: pictures/none.png, box: [0, 0, 9, "
     "9]}\n",
     5, "picture file not found"},
    {"UnquotedColour",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - shape:\n          rect: [0, 0, 1, 1]\n          "
     "fill: #FF0000\n",
     7, "an unquoted # starts a comment"},
    {"NotANumber",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {x: left, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "expected a number for x"},
    {"TwoContentsInALayer",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: R, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "exactly one of"},
    {"UnknownScene",
     "root: R\nsymbols:\n  - name: R\n    scenes:\n      - {name: S1, frames: 2}\n    layers:\n      - "
     "{scene: S9, shape: {rect: [0, 0, 1, 1]}}\n",
     7, "no scene named 'S9'"},
    {"SceneOutsideTheRoot",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {scene: S1, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "only the root has scenes"},
    {"ScenesAndFramesDisagree",
     "root: R\nsymbols:\n  - name: R\n    frames: 4\n    scenes:\n      - {name: S1, frames: 2}\n", 4,
     "the scenes hold 2 frames"},
    {"SymbolDefinedTwice", "root: R\nsymbols:\n  - name: R\n  - name: R\n", 4,
     "already defined at inline.yaml:3"},
    {"SymbolContainsItself",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: Loop}\n  - name: Loop\n    layers:\n     "
     " - {symbol: Loop}\n",
     8, "contains itself"},
    {"NoRootNamed", "symbols:\n  - name: R\n", -1, "content:0: no file names the root"},
    {"RootNotDefined", "root: Nowhere\nsymbols:\n  - name: R\n", 1, "'Nowhere' is not defined"},
    {"MaskTargetMissing",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - {mask: cover, shape: {rect: [0, 0, 1, 1]}}\n", 5,
     "mask target 'cover'"},
    {"FramesInAButtonState",
     "root: R\nsymbols:\n  - name: R\n  - name: B\n    kind: button\n    up:\n      - {frames: [1, 2], "
     "shape: {rect: [0, 0, 1, 1]}}\n",
     7, "not allowed in a button state"},
    {"ButtonKeyOnAClip", "root: R\nsymbols:\n  - name: R\n    up: []\n", 4, "unknown key 'up'"},
    {"DeepFlowNesting",
     "root: R\nsymbols: "
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\n",
     2, "nested deeper than 64 levels"},
    // An apostrophe in plain text is no quote: the nesting after it is counted all the same.
    {"DeepNestingAfterAnApostrophe",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - text: {string: it's, box: [0, 0, 1, 1]}\n        "
     "x: " +
         repeat("[", 100) + repeat("]", 100) + "\n",
     6, "nested deeper than 64 levels"},
    {"DeepBlockNesting", "root: R\nsymbols:\n" + repeat("- ", 10000) + "x\n", 3,
     "nested deeper than 64 levels"},
    {"DeepIndentedMaps", deepBlock(200), 66, "nested deeper than 64 levels"},
    {"UnclosedBracketsWithoutEnd",
     "root: R\nsymbols:\n  - name: R\n    layers: " + repeat("[", 200000) + "\n", 4, "nested too deeply"},
    {"SymbolsNestedTooDeeply", symbolChain(1001), 3, "'S0' holds symbols nested more than 1000 deep"},
    // Every key of a map is given once.
    {"KeyGivenTwiceInALayer",
     "root: R\nsymbols:\n  - name: R\n    layers:\n      - x: 1\n        " + kRect + "\n        x: 2\n", 7,
     "key 'x' given twice"},
    {"KeyGivenTwiceInAKey",
     "root: R\nsymbols:\n  - name: R\n    frames: 4\n    layers:\n      - " + kRect +
         "\n        keys:\n          - {frame: 2, alpha: 1, alpha: 0}\n",
     8, "key 'alpha' given twice"},
    {"KeyGivenTwiceInASymbol", "root: R\nsymbols:\n  - name: R\n    frames: 2\n    frames: 3\n", 5,
     "key 'frames' given twice"},
    {"LabelGivenTwice", "root: R\nsymbols:\n  - name: R\n    frames: 4\n    labels: {a: 1, a: 2}\n", 5,
     "label 'a' given twice"},
    {"TwoKeysOnOneFrameOutOfOrder",
     "root: R\nsymbols:\n  - name: R\n    frames: 4\n    layers:\n      - " + kRect +
         "\n        keys:\n          - {frame: 3}\n          - {frame: 1}\n          - {frame: 3, x: 2}\n",
     10, "two keys on frame 3"},
    {"TwoScenesOfOneName",
     "root: R\nsymbols:\n  - name: R\n    scenes:\n      - {name: S, frames: 2}\n      - {name: S, frames: "
     "2}\n",
     6, "two scenes named 'S'"},
    // Numbers outside their documented range.
    {"HugeX", rootLayer("x: 1e308, " + kRect), 5, "x must lie in -1000000000..1000000000, not 1e308"},
    {"HugeScale", rootLayer("scaleX: 1e308, " + kRect), 5, "scaleX must lie in -1000..1000, not 1e308"},
    {"NumberBeyondADouble", rootLayer("y: -1e400, " + kRect), 5,
     "y must lie in -1000000000..1000000000, not -1e400"},
    {"HugePose", rootLayer("pose: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1e308, 0, 0, 1], " + kRect), 5,
     "pose must lie in -100000..100000, not 1e308"},
    {"HugeTextSize", rootLayer("text: {string: Title, box: [0, 0, 100, 40], size: 1e300}"), 5,
     "size must lie in 1..1000, not 1e300"},
    {"HugeBlur", rootLayer(kRect + ", filters: [{bevel: {blurX: 1e308}}]"), 5,
     "blurX must lie in 0..255, not 1e308"},
    {"HugeBlurQuality", rootLayer(kRect + ", filters: [{dropShadow: {quality: 10000000}}]"), 5,
     "quality must lie in 0..15, not 10000000"},
    {"AlphaAboveOne", rootLayer("alpha: 1.5, " + kRect), 5, "alpha must lie in 0..1, not 1.5"},
    {"NegativeBoxWidth", rootLayer("shape: {rect: [0, 0, -1, 1]}"), 5,
     "the width of rect must lie in 0..100000, not -1"},
    {"FramesBeyondTheBound", "root: R\nsymbols:\n  - name: R\n    frames: 100001\n", 4,
     "frames must lie in 1..100000, not 100001"},
    {"NulInAString", rootLayer("text: {string: \"a\\0b\", box: [0, 0, 9, 9]}"), 5, "string holds a NUL byte"},
    {"NulInAName", std::string("root: R\nsymbols:\n  - name: R\n  - name: \"B\\0\"\n"), 4,
     "name holds a NUL byte"},
    {"EmptySymbolName", "root: R\nsymbols:\n  - name: R\n  - name: \"\"\n", 4, "a symbol's name is empty"},
    // Four children a level, ten levels (1.4 KB): the first symbol past 100,000 instances, F9 on
    // line 12, is refused before anything is made.
    {"FanOutPastTheInstanceBound", fanOut(4, 10), 12,
     "'F9' unfolds into more than 100000 instances (itself, its placements, theirs and so on)"},
    {"PictureClimbingOutOfTheAssets", rootLayer("svg: {file: ../../../../etc/passwd, box: [0, 0, 9, 9]}"), 5,
     "the picture '../../../../etc/passwd' lies outside the asset folder"},
    {"PictureAtAnAbsolutePath", rootLayer("image: {file: /etc/passwd, box: [0, 0, 9, 9]}"), 5,
     "a picture's path is relative to the asset folder, not '/etc/passwd'"},
    {"IconClimbingOutOfTheAssets",
     rootLayer("svg: {icon: ../../../../../../etc/hostname, box: [0, 0, 9, 9]}"), 5,
     "lies outside the asset folder"},
    {"PictureThatIsAFolder", rootLayer("image: {file: icons, box: [0, 0, 9, 9]}"), 5,
     "picture 'icons' is not a regular file (a folder)"},
    {"MirrorOutsideTheRoot", rootLayer("mirror: place, " + kRect), 5, "only the root's layers mirror"},
    {"MirrorOfAnUnknownKind",
     "root: R\nsymbols:\n  - name: R\n    scenes:\n      - {name: S, frames: 2}\n    layers:\n      - "
     "{mirror: "
     "sideways, " +
         kRect + "}\n",
     7, "'mirror' is place or picture, not 'sideways'"},
};

// The row's name becomes part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault that makes a file, a symbol or a layer unreadable is reported once: nothing that
// depends on what was dropped is reported after it.
struct OneFault {
    const char* name;
    // Added as the second file, after one that already refers to a symbol called Broken.
    std::string yaml;
    const char* message;
};

// Shows a row by its name in test output, as for ErrorCase.
void PrintTo(const OneFault& c, std::ostream* os) { *os << c.name; }

class LoaderOneMessage : public ::testing::TestWithParam<OneFault> {};

// The first file places Broken, which the second file drops or fails to deliver. A loader that
// went on regardless would add an unknown symbol, a missing root or a missing child to the list,
// so the exact count of one matters as much as the text.
TEST_P(LoaderOneMessage, PerFault) {
    const OneFault& c = GetParam();
    BehaviourRegistry registry = registryNeedingChildren();
    ContentLoader loader({TT_TEST_FIXTURES, &registry, {}});
    // Loaded first and free of faults in itself. It is the dependant whose reference to Broken
    // must not be reported.
    loader.addText("symbols:\n  - name: Other\n    layers:\n      - {symbol: Broken}\n", "other.yaml");
    loader.addText(c.yaml, "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_EQ(loader.errors().size(), 1u) << loader.errorText();
    EXPECT_NE(loader.errors()[0].find(c.message), std::string::npos) << loader.errorText();
}

// Each row loses something that other content needs. In LayerWithABadValue the bad x costs Needy
// its layer knob, yet neither the missing child knob nor the mask that points at it may be
// reported. In SymbolWithABadFrameCount the label on frame 1 draws no message of its own, although
// no valid frame count exists to hold it against.
const OneFault kOneFault[] = {
    {"MalformedRootFile", "root: R\nsymbols:\n  - name: R\n    layers: [a, b\n", "malformed YAML"},
    {"DeepRootFile", "root: R\nsymbols: " + repeat("[", 1000) + "\n", "nested"},
    {"GarbageFile", std::string("\x01\x02\xff\xfe garbage\n", 13), "expected a map for a content file"},
    {"SymbolOfAnUnknownKind", "root: R\nsymbols:\n  - name: R\n  - {name: Broken, kind: buton, up: []}\n",
     "kind must be clip or button"},
    {"SymbolWithABadFrameCount",
     "root: R\nsymbols:\n  - name: R\n  - {name: Broken, frames: 0, labels: {a: 1}}\n",
     "frames must lie in 1..100000, not 0"},
    {"LayerWithABadValue",
     "root: R\nsymbols:\n  - name: R\n  - name: Broken\n  - name: Needy\n    layers:\n"
     "      - {name: knob, symbol: Broken, x: left}\n      - {name: lamp, mask: knob, " +
         kRect + "}\n",
     "expected a number for x"},
    {"SymbolsNotAList", "root: R\nsymbols: {name: Broken}\n", "expected a list of symbols"},
    {"ListOfSymbolsNotMaps", "root: R\nsymbols:\n  - name: R\n  - Broken\n", "expected a symbol"},
};

// Row names become test names here too, under the same rule of unique names made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderOneMessage, ::testing::ValuesIn(kOneFault),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes of a message that are not printable text are shown escaped; UTF-8 text stays as it is.
TEST(LoaderErrorsAll, MessagesShowBytesEscaped) {
    ContentLoader loader({TT_TEST_FIXTURES, nullptr, {}});
    loader.addText(
        std::string(
            "root: R\nsymbols:\n  - name: R\n    layers:\n      - {symbol: \"\x01\x1b\xff\x7f\u00e9\"}\n"),
        "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_EQ(loader.errors().size(), 1u) << loader.errorText();
    // Byte 0x01 comes out as a backslash, an x and two capital hex digits, and so do 0x1B, 0xFF
    // and 0x7F. The bytes C3 A9 form one valid UTF-8 letter and pass through unchanged, so names
    // in other scripts stay readable.
    EXPECT_EQ(loader.errors()[0], "inline.yaml:5: unknown symbol '\\x01\\x1B\\xFF\\x7F\xc3\xa9'");
}

// Here the stray byte follows a number instead of standing in a quoted name, so it reaches the
// message by another way. The wording is left open and only the bytes of each message are checked.
TEST(LoaderErrorsAll, ABadByteOutsideTextIsEscaped) {
    ContentLoader loader({TT_TEST_FIXTURES, nullptr, {}});
    loader.addText(std::string("root: R\nsymbols:\n  - name: R\n    frames: 2\xff\n"), "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_FALSE(loader.errors().empty());
    // Reading each byte as unsigned makes 0xFF compare as 255 and not as a negative number. A line
    // break would fail as well, so a message also has to stay on one line.
    for (const auto& e : loader.errors())
        for (unsigned char c : e) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << e;
}

// Loading stops at a bound and says which; nothing after it is read.
TEST(LoaderBounds, AllFilesTogetherHoldAtMost16MiB) {
    // A comment of 9 MiB makes a file large without adding content. The first file fits under the
    // bound of 16 MiB; the second brings the sum to 18 MiB and is the one named in the error.
    const std::string comment = "# " + std::string(9u << 20, 'x') + "\n";
    ContentLoader loader({"", nullptr, {}});
    loader.addText("root: R\nsymbols:\n  - name: R\n" + comment, "a.yaml");
    loader.addText(comment, "b.yaml");
    // The bracket is never closed, so reading this file would add a second error. The count of one
    // below shows that it was left alone.
    loader.addText("symbols: [nonsense", "c.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_EQ(loader.errors().size(), 1u) << loader.errorText();
    EXPECT_EQ(
        loader.errors()[0].rfind("b.yaml:1: the content files hold more than 16777216 bytes together", 0), 0u)
        << loader.errorText();
}

TEST(LoaderBounds, FaultsAreReportedUpToAHundred) {
    std::string y = "root: R\nsymbols:\n  - name: R\n    layers:\n";
    for (int i = 0; i < 5000; ++i) y += "      - {" + kRect + ", k" + std::to_string(i) + ": 1}\n";
    ContentLoader loader({"", nullptr, {}});
    loader.addText(y, "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_EQ(loader.errors().size(), 101u);
    EXPECT_EQ(loader.errors()[99].rfind("inline.yaml:104: unknown key 'k99'", 0), 0u) << loader.errors()[99];
    EXPECT_EQ(loader.errors()[100], "inline.yaml:105: more than 100 faults; the rest are not reported");
}

// An alias may repeat what it names, but what is read stays within a small multiple of what
// was parsed, so that a short file cannot build a huge library.
TEST(LoaderBounds, AliasesRepeatNoMoreThanTheContentHolds) {
    // The hundred layers are written once and named; 1999 further symbols repeat them with one
    // short line each, which would come to 199,900 more layers. A symbol here holds just 101
    // instances, itself included, so the bound on instances is not what stops the load.
    std::string y = "root: S0\nsymbols:\n  - name: S0\n    layers: &many\n";
    for (int i = 0; i < 100; ++i) y += "      - {x: " + std::to_string(i) + ", " + kRect + "}\n";
    for (int i = 1; i < 2000; ++i) y += "  - {name: S" + std::to_string(i) + ", layers: *many}\n";
    ContentLoader loader({"", nullptr, {}});
    loader.addText(y, "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    ASSERT_EQ(loader.errors().size(), 1u) << loader.errorText();
    EXPECT_NE(loader.errors()[0].find("aliases repeat more than the content holds"), std::string::npos)
        << loader.errorText();
}

// The ordinary use of an alias must stay within the bound on repeats. The second layer writes no
// box of its own, so the width of 5 found on placement 1 can only have come through the alias.
TEST(LoaderGood, AShortAliasIsRead) {
    auto lib = loadFixtureText(
        "root: R\nsymbols:\n  - name: R\n    layers:\n      - {name: a, shape: &box {rect: [0, 0, 5, 5]}}\n"
        "      - {name: b, shape: *box}\n");
    ASSERT_NE(lib->root(), nullptr);
    // Asserted, not merely expected, because the next line indexes the second placement.
    ASSERT_EQ(lib->root()->placements.size(), 2u);
    EXPECT_EQ(std::get<ShapeDef>(*lib->root()->placements[1].graphic).box.width, 5);
}

// A value too small for a double loads as the nearest one instead of being refused.
TEST(LoaderGood, ADenormalLoads) {
    // 1e-310 is below the smallest normal double, about 2.2e-308, but can still be held with less
    // precision. 1e-400 is below even that range and becomes 0. Overflow is treated differently:
    // the row NumberBeyondADouble expects -1e400 to be refused.
    auto lib = loadFixtureText(
        "root: R\nsymbols:\n  - name: R\n    layers:\n      - {x: 1e-310, y: 1e-400, " + kRect + "}\n");
    ASSERT_NE(lib->root(), nullptr);
    // The layer lists no keys, yet there is a key at index 0: it carries the layer's own x and y.
    EXPECT_GT(*lib->root()->placements[0].keys[0].x, 0.0);
    EXPECT_LT(*lib->root()->placements[0].keys[0].x, 1e-300);
    EXPECT_EQ(*lib->root()->placements[0].keys[0].y, 0.0);
}

// A label on frame 7 of a two-frame clip and a layer with the unknown symbol X do not depend on
// each other, so both have to be in the list.
TEST(LoaderErrorsAll, EveryFaultIsReportedNotOnlyTheFirst) {
    ContentLoader loader({TT_TEST_FIXTURES, nullptr, {}});
    loader.addText("root: R\nsymbols:\n  - name: R\n    frames: 2\n    labels: {a: 7}\n    layers:\n      - {symbol: X}\n",
                   "inline.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    EXPECT_EQ(loader.errors().size(), 2u) << loader.errorText();
}

// What the asset folder holds, as the app finds it on the device: only regular files inside the
// folder are read. A FIFO (or a device) among the content files or as a picture is refused by its
// kind at once, never read (reading it would wait for ever), and a picture linked to a file
// outside the folder is refused; a link inside the folder is followed.
struct FolderCase {
    const char* name;
    // Runs once the folders, star.svg and a.yaml exist and before anything is loaded. It has to
    // bring about pictures/p.svg, which a.yaml asks for, in the state the case is about.
    std::function<void(const std::filesystem::path& assets, const std::filesystem::path& outside)> make;
    const char* message;  // the whole first message; empty: the content loads
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class LoaderFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(LoaderFolders, ReadOnlyRegularFilesInsideTheAssetFolder) {
    namespace fs = std::filesystem;
    const FolderCase& c = GetParam();
    // The process id and the case name keep test processes that run side by side out of each
    // other's folders.
    const fs::path top =
        fs::temp_directory_path() / ("tt-loader-folder-" + std::to_string(::getpid()) + "-" + c.name);
    // Clears what an earlier process with the same id may have left, since creating a link or a
    // FIFO fails where one already exists.
    fs::remove_all(top);
    const fs::path assets = top / "assets", outside = top / "outside";
    fs::create_directories(assets / "content");
    fs::create_directories(assets / "pictures");
    fs::create_directories(outside);
    // A well-formed picture, so that a refusal is due to where the file lies and not to what it
    // holds.
    std::ofstream(outside / "secret.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
    std::ofstream(assets / "pictures" / "star.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
    std::ofstream(assets / "content" / "a.yaml")
        << "root: R\nsymbols:\n  - name: R\n    layers:\n"
           "      - svg: {file: pictures/p.svg, box: [0, 0, 9, 9]}\n";
    // An ASSERT that fails inside this function leaves only the function; the test goes on with
    // the folder as it then is.
    c.make(assets, outside);

    ContentLoader loader({assets.string(), nullptr, {}});
    // Read on a second thread, so that a read which never returns shows as a timeout and does not
    // hang the whole test program.
    auto done = std::async(std::launch::async, [&] { loader.addDirectory((assets / "content").string()); });
    bool waited = false;
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        waited = true;  // it waits on a FIFO: give it an end, so that the test can end
        // A reader blocked on a FIFO goes on once a writer has opened and closed it. O_NONBLOCK
        // keeps this open from waiting in its turn: where no reader is there it fails at once, and
        // close is handed -1.
        for (const auto& e : fs::recursive_directory_iterator(assets))
            if (e.is_fifo()) ::close(::open(e.path().c_str(), O_WRONLY | O_NONBLOCK));
    }
    // Waits for the thread to finish and passes on any exception it threw. The loader is used on
    // this thread again only after this.
    done.get();
    // Freeing the reader lets the test end, but it must still fail, so the wait is remembered in a
    // flag.
    EXPECT_FALSE(waited) << "the load waited on a FIFO";
    SymbolLibrary library;
    const bool loaded = loader.finish(library);
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(loaded) << loader.errorText();
    } else {
        EXPECT_FALSE(loaded);
        ASSERT_FALSE(loader.errors().empty());
        // The whole text is compared. Its paths start at the asset folder and not at the temporary
        // one, so the expected strings hold on any machine and for any process id.
        EXPECT_EQ(loader.errors().front(), c.message) << loader.errorText();
    }
    // Removes a link itself and not what it points to, so the link to /dev/zero goes and the
    // device stays.
    fs::remove_all(top);
}

// The lambdas take the asset folder and the folder beside it. Each case leaves a single thing
// wrong, or nothing in the first, because the error compared is the first one and it has to match
// in full.
const FolderCase kFolders[] = {
    {"PictureLinkedInside",
     [](auto& a, auto&) {
         // The link stands in pictures and leads to star.svg in the same folder. Following it
         // stays inside the assets, so being a link is no reason for refusal.
         std::filesystem::create_symlink(a / "pictures" / "star.svg", a / "pictures" / "p.svg");
     },
     ""},
    {"PictureLinkedOutside",
     [](auto& a, auto& o) { std::filesystem::create_symlink(o / "secret.svg", a / "pictures" / "p.svg"); },
     "content/a.yaml:5: the picture 'pictures/p.svg' lies outside the asset folder"},
    {"PictureInALinkedFolderOutside",
     [](auto& a, auto& o) {
         // Here the folder is the link, and p.svg is a regular file within it. Looking at the last
         // part of the path alone would miss this; the whole path has to be resolved before it is
         // compared with the asset folder.
         std::filesystem::remove_all(a / "pictures");
         std::filesystem::create_directory_symlink(o, a / "pictures");
         std::filesystem::copy_file(o / "secret.svg", o / "p.svg");
     },
     "content/a.yaml:5: the picture 'pictures/p.svg' lies outside the asset folder"},
    {"PictureThatIsAFifo",
     [](auto& a, auto&) { ASSERT_EQ(::mkfifo((a / "pictures" / "p.svg").c_str(), 0600), 0); },
     "content/a.yaml:5: picture 'pictures/p.svg' is not a regular file (a FIFO)"},
    {"ContentFileThatIsAFifo",
     [](auto& a, auto&) {
         // Gives a.yaml the picture it names, so that the one fault left is b.yaml.
         std::filesystem::copy_file(a / "pictures" / "star.svg", a / "pictures" / "p.svg");
         // Mode 0600 lets the test's own user read the FIFO, so it is refused for its kind and not
         // for want of permission.
         ASSERT_EQ(::mkfifo((a / "content" / "b.yaml").c_str(), 0600), 0);
     },
     "content/b.yaml:1: cannot read the file: not a regular file (a FIFO)"},
    {"ContentFileThatIsADevice",
     [](auto& a, auto&) {
         // As above, a.yaml is made whole first, which leaves the device as the only fault.
         std::filesystem::copy_file(a / "pictures" / "star.svg", a / "pictures" / "p.svg");
         // The link is judged by what it leads to, as the words character device in the message
         // show. /dev/zero has no end, so reading it to the end would never finish.
         std::filesystem::create_symlink("/dev/zero", a / "content" / "b.yaml");
     },
     "content/b.yaml:1: cannot read the file: not a regular file (a character device)"},
};

// These names go into the temporary folder's path as well as the test's name, so two rows with one
// name would also share a folder.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderFolders, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderErrorsAll, UnreadableFolderAndFileAreErrors) {
    ContentLoader loader({TT_TEST_FIXTURES, nullptr, {}});
    // Neither path exists. Adding them returns no result that is looked at here; the faults are
    // kept and come out through finish() and errors().
    loader.addDirectory(std::string(TT_TEST_FIXTURES) + "/no_such_folder");
    loader.addFile(std::string(TT_TEST_FIXTURES) + "/no_such_file.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    // One error is due for each path. The count is left open upwards, because with nothing read
    // there may be more to report, such as the lack of a root.
    EXPECT_GE(loader.errors().size(), 2u);
}

// Asked to, the loader refuses registry entries that bind no symbol: an exact class name no
// symbol has, a prefix no symbol's name starts with.
TEST(LoaderRegistry, EntriesThatBindNoSymbolAreErrorsWhenAsked) {
    // Of the three entries only Needy has a symbol in the yaml, and that symbol has both its
    // children. Picky and Cap_ are therefore left over, and nothing else is wrong.
    BehaviourRegistry registry = registryNeedingChildren();
    const std::string yaml =
        "root: R\nsymbols:\n  - name: R\n  - name: Needy\n    layers:\n      - {name: knob, symbol: R}\n"
        "      - {name: lamp, symbol: R}\n";
    // Loads the same content twice, so the option alone decides between success and two errors.
    for (bool asked : {false, true}) {
        ContentLoader::Options options{TT_TEST_FIXTURES, &registry, {}};
        options.unusedEntriesAreErrors = asked;
        ContentLoader loader(options);
        loader.addText(yaml, "inline.yaml");
        SymbolLibrary library;
        EXPECT_EQ(loader.finish(library), !asked) << loader.errorText();
        // Without the option the load succeeds, and the same two lines can still be had from
        // unusedRegistryEntries. It gives them without the content:0 prefix that the loader puts
        // before a fault of no one file.
        if (!asked) {
            EXPECT_EQ(
                unusedRegistryEntries(library, registry),
                (std::vector<std::string>{"no symbol is named 'Picky', which the behaviour registry binds",
                                          "no symbol's name starts with 'Cap_', the prefix the behaviour "
                                          "registry binds"}));
            continue;
        }
        // The errors are compared as a whole and in order: the entry for an exact name comes
        // before the one for a prefix, as they were added.
        EXPECT_EQ(loader.errors(),
                  (std::vector<std::string>{
                      "content:0: no symbol is named 'Picky', which the behaviour registry binds",
                      "content:0: no symbol's name starts with 'Cap_', the prefix the behaviour "
                      "registry binds"}));
    }
}

TEST(LoaderRegistry, APrefixEntryIsUsedByAnySymbolItStarts) {
    BehaviourRegistry registry;
    // The last argument makes the name a prefix, and the empty list asks for no children. No
    // symbol is called exactly Cap_, so it is Cap_hello that counts as the use of this entry.
    registry.add({"Cap_", [](Clip&) -> std::unique_ptr<Behaviour> { return nullptr; }, {}, true});
    auto lib = loadFixtureText("root: R\nsymbols:\n  - name: R\n  - name: Cap_hello\n", &registry);
    EXPECT_TRUE(unusedRegistryEntries(*lib, registry).empty());
}

// An activity attached to the root is checked on the root symbol, whatever behaviour binds it: a
// root with the scene it fills must hold the children it needs; a root without it has none.
TEST(LoaderRegistry, ARootWithTheSceneOfAnAttachedActivityHoldsItsChildren) {
    BehaviourRegistry registry;
    // Designated initialisers have to follow the order in which the members are declared. The
    // factory may return null, since the content is loaded and no clip is made from it.
    registry.attachToRoot({.scene = "Book",
                           .make = [](Clip&) -> std::unique_ptr<RootActivity> { return nullptr; },
                           .requiredChildren = {{"cover", ChildKind::Clip}}});
    // Ends inside the list of scenes so that a case can add its own scene line. That scene has to
    // hold two frames, because a sum that differs from the frames given above it would be a fault
    // by itself.
    const std::string head = "root: R\nsymbols:\n  - name: R\n    frames: 2\n    scenes:\n";
    // Adds the layer and also the symbol C that it places, which makes the child a clip, the kind
    // the activity asks for.
    const std::string cover = "    layers:\n      - {name: cover, symbol: C}\n  - name: C\n";
    struct Case {
        std::string yaml;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {head + "      - {name: Book, frames: 2}\n" + cover, {}},
        {head + "      - {name: Book, frames: 2}\n", {"inline.yaml:3: 'R' needs a child named 'cover'"}},
        {head + "      - {name: Album, frames: 2}\n", {}},
    };
    for (const Case& c : cases) {
        ContentLoader loader({TT_TEST_FIXTURES, &registry, {}});
        loader.addText(c.yaml, "inline.yaml");
        SymbolLibrary library;
        EXPECT_EQ(loader.finish(library), c.errors.empty()) << c.yaml;
        EXPECT_EQ(loader.errors(), c.errors) << c.yaml;
    }
}

// Reads one fixture file that uses many keys and compares the stored definitions field by field.
// The order of placements, scenes, filters and sounds matters, as they are reached by index or
// compared as lists.
TEST(LoaderGood, RunsKeysLooksAndScenesAreRead) {
    auto lib = loadFixture("loader_good.yaml");
    const SymbolDef* root = lib->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->frameCount, 7);
    ASSERT_EQ(root->scenes.size(), 2u);
    EXPECT_EQ(root->scenes[1].name, "Scene 2");
    // The root has 7 frames and its second scene starts on 4, so that scene covers frames 4 to 7.
    EXPECT_EQ(root->scenes[1].firstFrame, 4);
    // Stops the test when the count differs, since the placements are indexed from here on.
    ASSERT_EQ(root->placements.size(), 3u);

    // Frames are stored counted from the start of the root: frame 2 of a scene that starts on 4
    // becomes 4 + 2 - 1 = 5, and frame 3 becomes 6. The frames of keys are shifted in the same
    // way.
    const Placement& menu = root->placements[0];  // scene 2 frames 2..3: absolute 5..6
    EXPECT_EQ(menu.firstFrame, 5);
    EXPECT_EQ(menu.lastFrame, 6);
    EXPECT_EQ(menu.symbolDef, lib->find("Menu"));
    ASSERT_EQ(menu.keys.size(), 2u);
    // The layer's own values and a key on the first frame of its run are merged into one key, so
    // the list holds two entries and not three.
    EXPECT_EQ(menu.keys[0].frame, 5);
    EXPECT_EQ(menu.keys[0].x, 10);  // the layer's own x
    EXPECT_EQ(menu.keys[0].alpha, 0.5);  // from the key on the run's first frame
    EXPECT_EQ(menu.keys[1].frame, 6);
    EXPECT_FALSE(menu.keys[1].tween);
    ASSERT_EQ(menu.filters.size(), 2u);
    // std::get throws when the variant holds another type, so this also checks that the bevel
    // comes first and the shadow second.
    const auto& bevel = std::get<BevelFilter>(menu.filters[0]);
    EXPECT_EQ(bevel.highlight, 0x80FFFFFFu);
    EXPECT_DOUBLE_EQ(bevel.strength, 1.5);
    EXPECT_EQ(std::get<DropShadowFilter>(menu.filters[1]).color, 0xFF000000u);
    ASSERT_TRUE(menu.pose.has_value());
    // Index 12 is the thirteenth of the pose's sixteen numbers.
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
    // The stored path is already joined to the asset folder.
    EXPECT_EQ(std::get<SvgDef>(*icon.graphic).file, std::string(TT_TEST_FIXTURES) + "/icons/star.svg");
    // The mask is kept as a name here, not as a pointer to another placement.
    EXPECT_EQ(icon.maskName, "whole");

    const SymbolDef* menuDef = lib->find("Menu");
    // at() throws for a missing entry, so an absent label or sound frame fails the test.
    EXPECT_EQ(menuDef->labels.at("end"), 3);
    // Two sounds on one frame keep their order.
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

// Without a registry or a sound check this covers the yaml, its symbols and its pictures, but not
// the children that behaviours need or whether a sound exists.
TEST(LoaderGood, TheAppsContentLoads) {
    // Reads the assets folder under the build directory, so that folder has to be filled before
    // the test runs.
    ContentLoader loader({std::string(TT_BUILD_DIR) + "/assets", nullptr, {}});
    loader.addDirectory(std::string(TT_BUILD_DIR) + "/assets/content");
    SymbolLibrary library;
    EXPECT_TRUE(loader.finish(library)) << loader.errorText();
    ASSERT_NE(library.root(), nullptr);
    // This number has to change with the content whenever a scene is added to the root or taken
    // away.
    EXPECT_EQ(library.root()->scenes.size(), 8u);
}

}  // namespace
}  // namespace tt::test

// The compiled content and sound bank the build writes give what their YAML gives, and a compiled
// file that is damaged, of another version or kind, or older than its YAML is refused with its
// reason while the YAML is read in its place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/app_content.h"
#include "app/behaviours.h"
#include "app/command_line.h"
#include "app/event_log.h"
#include "app/json.h"
#include "platform/display/behaviour.h"
#include "platform/display/compiled/frame.h"
#include "platform/display/compiled_content.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "platform/sound/sound_bank.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// Loads content and sound banks both from YAML and from their compiled forms and compares the
// results field by field, then damages compiled files and checks that each is refused with its
// reason. Some tests read the build's assets under this folder; others write small files of their
// own into a temporary one. A compiled form carries a digest of the YAML it was made from, so both
// its bytes and the present YAML decide whether it is taken. loadAppContent joins the two paths:
// when the compiled file is refused, it reads the YAML and adds a note.
const std::string kAssets = std::string(TT_BUILD_DIR) + "/assets";

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read back at once.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Two placements alike but for where their symbols were resolved (each library its own).
void expectSamePlacements(const std::vector<Placement>& a, const std::vector<Placement>& b,
                          const std::string& where) {
    // A failed ASSERT returns from this helper only, which keeps the loop from reading past the
    // end of b; the calling test goes on.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Placement& p = a[i];
        const Placement& q = b[i];
        const std::string at =
            where + " placement " + std::to_string(i) + " (line " + std::to_string(p.line) + ")";
        EXPECT_EQ(p.name, q.name) << at;
        EXPECT_EQ(p.symbol, q.symbol) << at;
        // The two pointers lead into different libraries and would differ even for equal content,
        // so the names are compared. An unresolved symbol counts as an empty name.
        EXPECT_EQ(p.symbolDef ? p.symbolDef->name : "", q.symbolDef ? q.symbolDef->name : "") << at;
        EXPECT_EQ(p.graphic, q.graphic) << at;
        EXPECT_EQ(p.firstFrame, q.firstFrame) << at;
        EXPECT_EQ(p.lastFrame, q.lastFrame) << at;
        EXPECT_EQ(p.keys, q.keys) << at;
        EXPECT_EQ(p.filters, q.filters) << at;
        EXPECT_EQ(p.colorTransform, q.colorTransform) << at;
        EXPECT_EQ(p.pose, q.pose) << at;
        EXPECT_EQ(p.cached, q.cached) << at;
        EXPECT_EQ(p.maskName, q.maskName) << at;
        EXPECT_EQ(p.mirror, q.mirror) << at;
        EXPECT_EQ(p.line, q.line) << at;
    }
}

// Equal sizes, together with each name of a being found in b, mean that both libraries hold the
// same set of names. The roots are checked for null before their names are read.
void expectSameLibraries(const SymbolLibrary& a, const SymbolLibrary& b) {
    ASSERT_NE(a.root(), nullptr);
    ASSERT_NE(b.root(), nullptr);
    EXPECT_EQ(a.root()->name, b.root()->name);
    ASSERT_EQ(a.all().size(), b.all().size());
    for (const auto& [name, def] : a.all()) {
        const SymbolDef* other = b.find(name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_EQ(def->kind, other->kind) << name;
        EXPECT_EQ(def->file, other->file) << name;
        EXPECT_EQ(def->line, other->line) << name;
        EXPECT_EQ(def->frameCount, other->frameCount) << name;
        EXPECT_EQ(def->labels, other->labels) << name;
        EXPECT_EQ(def->sounds, other->sounds) << name;
        EXPECT_EQ(def->scenes, other->scenes) << name;
        EXPECT_EQ(def->downSound, other->downSound) << name;
        expectSamePlacements(def->placements, other->placements, name);
        // The suffix added to the name tells in a failure which of the symbol's placement lists
        // differs.
        expectSamePlacements(def->up, other->up, name + " up");
        expectSamePlacements(def->over, other->over, name + " over");
        expectSamePlacements(def->down, other->down, name + " down");
        expectSamePlacements(def->hit, other->hit, name + " hit");
    }
}

// Holds what an AppContent refers to. content() hands out the address of registry and a function
// that captures this, so the AppLoad must stay in place and outlive each AppContent made from it.
struct AppLoad {
    BehaviourRegistry registry;
    SoundBank bank = SoundBank::load(kAssets + "/sounds/bank.yaml");
    AppContent content() {
        return {kAssets, kAssets + "/content", &registry,
                [this](const std::string& n) { return bank.has(n); }};
    }
    AppLoad() { registerAllBehaviours(registry); }
};

TEST(CompiledContent, TheBuildsOneGivesTheSymbolsOfTheYaml) {
    AppLoad app;
    SymbolLibrary yaml, compiled;
    std::string errors;
    std::vector<std::string> notes;
    ASSERT_TRUE(loadAppContent(app.content(), yaml, errors, notes)) << errors;
    AppContent fromCompiled = app.content();
    // This field is the only difference between the two loads; with it unset, the first one reads
    // the YAML.
    fromCompiled.compiledFile = kAssets + "/compiled/content.ttc";
    notes.clear();
    ASSERT_TRUE(loadAppContent(fromCompiled, compiled, errors, notes)) << errors;
    // A refused compiled file would still let the load succeed, from the YAML, and the comparison
    // below would then compare YAML with YAML. That no note mentions the compiled form shows that
    // it was really used.
    for (const auto& n : notes) EXPECT_EQ(n.find("compiled"), std::string::npos) << n;
    expectSameLibraries(yaml, compiled);
}

TEST(CompiledSoundBank, TheBuildsOneGivesTheSoundsOfTheYaml) {
    const std::string yamlPath = kAssets + "/sounds/bank.yaml";
    const SoundBank yaml = SoundBank::load(yamlPath);
    std::string why;
    const auto compiled = SoundBank::loadCompiled(kAssets + "/compiled/bank.ttc", yamlPath, why);
    ASSERT_TRUE(compiled) << why;
    EXPECT_EQ(compiled->soundFont(), kAssets + "/compiled/instruments.sf2");  // the trimmed one
    // The compiled bank plays from the trimmed font but still remembers which font the YAML names.
    EXPECT_EQ(compiled->sourceSoundFont(), yaml.soundFont());
    EXPECT_EQ(yaml.gain(), compiled->gain());
    ASSERT_EQ(yaml.sounds().size(), compiled->sounds().size());
    for (std::size_t i = 0; i < yaml.sounds().size(); ++i) {
        const auto& a = yaml.sounds()[i];
        const auto& b = compiled->sounds()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.line, b.line) << a.name;
        EXPECT_EQ(a.gain, b.gain) << a.name;
        EXPECT_EQ(a.score.tempo, b.score.tempo) << a.name;
        EXPECT_EQ(a.score.parts, b.score.parts) << a.name;
        // A sound may have no sample, so its presence is compared first and the frames only when
        // both banks have one.
        EXPECT_EQ(a.sample != nullptr, b.sample != nullptr) << a.name;
        EXPECT_EQ(a.sampleFile, b.sampleFile) << a.name;
        if (a.sample && b.sample) {
            EXPECT_EQ(a.sample->frames(), b.sample->frames()) << a.name;
        }
    }
}

// R places S before S is defined, so the content also needs a reference resolved forwards. It has
// a label, two keys and a shape as well, which the compiled form must carry over.
const char* const kSmallContent =
    "root: R\nsymbols:\n  - name: R\n    frames: 3\n    labels: {go: 2}\n    layers:\n"
    "      - {name: a, symbol: S, keys: [{frame: 1, x: 4}, {frame: 3, x: 9}]}\n"
    "  - name: S\n    layers:\n      - shape: {rect: [0, 0, 60, 60], fill: \"#336699\"}\n";

// A small content of its own, compiled into a scratch folder, then damaged in each way.
class RefusedCompiledContent : public ::testing::Test {
protected:
    // Builds the YAML library and its compiled bytes afresh for each test. The folder's name
    // includes the test's name, so tests of this fixture do not share files, and leftovers of an
    // earlier run are removed first. The bytes stay in memory; each test writes them out itself,
    // whole or damaged.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tt_compiled_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        writeAll((dir / "content" / "root.yaml").string(), kSmallContent);
        ContentLoader loader(options());
        loader.addDirectory(contentDir());
        ASSERT_TRUE(loader.finish(yaml)) << loader.errorText();
        std::uint64_t digest = 0;
        std::string why;
        // The digest is taken once root.yaml is in place and goes into the compiled bytes. A later
        // change to the folder gives another digest, which is how a stale file is recognised.
        ASSERT_TRUE(CompiledContent::digest(contentDir(), digest, why)) << why;
        ASSERT_TRUE(CompiledContent::write(yaml, "", digest, bytes, why)) << why;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The loader gets a pointer to the fixture's registry, which holds no behaviours, and no
    // function for checking sound names.
    ContentLoader::Options options() const { return {"", &registry, {}}; }
    std::string contentDir() const { return (dir / "content").string(); }
    std::string compiledFile() const { return (dir / "content.ttc").string(); }

    fs::path dir;
    BehaviourRegistry registry;
    SymbolLibrary yaml;
    std::string bytes;
};

// The counterpart to the damage test below: it shows that the fixture's bytes are accepted as they
// are, so a refusal there comes from the damage.
TEST_F(RefusedCompiledContent, AnUndamagedFileIsTaken) {
    writeAll(compiledFile(), bytes);
    ContentLoader loader(options());
    std::string why;
    // The content folder is passed along because its present digest has to match the one in the
    // file.
    ASSERT_TRUE(loader.addCompiled(compiledFile(), contentDir(), why)) << why;
    SymbolLibrary compiled;
    ASSERT_TRUE(loader.finish(compiled)) << loader.errorText();
    expectSameLibraries(yaml, compiled);
}

// One way to make the compiled form unusable. apply may change the bytes, or leave them whole and
// change the YAML folder instead; why is a part of the reason expected.
struct Damage {
    const char* name;
    void (*apply)(std::string& bytes, const std::string& contentDir);
    const char* why;
};

// Overwrites the four bytes at offset 8, so the string must hold at least 12. No checksum is
// recomputed, yet the reason expected is the version.
void setVersion(std::string& b, std::uint32_t v) { std::memcpy(b.data() + 8, &v, sizeof v); }

// The damages are chosen to give different reasons. Flipping one bit in the middle byte, for
// example, keeps the length and the beginning intact, so the checksum has to reveal it.
const Damage kDamages[] = {
    {"CutShort", [](std::string& b, const std::string&) { b.resize(b.size() - 9); }, "cut short"},
    {"AByteChanged", [](std::string& b, const std::string&) { b[b.size() / 2] ^= 0x10; }, "checksum"},
    {"NoMagic", [](std::string& b, const std::string&) { b[0] = 'X'; }, "no magic"},
    {"AnotherVersion",
     [](std::string& b, const std::string&) { setVersion(b, CompiledContent::kVersion + 1); },
     "format version"},
    {"Empty", [](std::string& b, const std::string&) { b.clear(); }, "empty"},
    {"TheYamlChangedSince",
     [](std::string&, const std::string& dir) {
         // A YAML comment leaves the symbols as they were, but the file still counts as changed:
         // the digest follows the text, not its meaning.
         std::ofstream(dir + "/root.yaml", std::ios::app) << "# edited after the compiled form was made\n";
     },
     "other YAML files"},
    {"AYamlFileAddedSince",
     [](std::string&, const std::string& dir) { writeAll(dir + "/more.yaml", "symbols:\n  - name: T\n"); },
     "other YAML files"},
};

TEST_F(RefusedCompiledContent, EachDamageIsRefusedWithItsReasonAndTheYamlIsRead) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        // Each case starts from a copy of the good bytes, so damages do not add up.
        std::string damaged = bytes;
        d.apply(damaged, contentDir());
        writeAll(compiledFile(), damaged);

        ContentLoader loader(options());
        std::string why;
        EXPECT_FALSE(loader.addCompiled(compiledFile(), contentDir(), why));
        EXPECT_NE(why.find(d.why), std::string::npos) << why;

        // The app's own step reads the YAML instead, and says why.
        const AppContent content{"", contentDir(), &registry, {}, false, compiledFile()};
        SymbolLibrary library;
        std::string errors;
        std::vector<std::string> notes;
        ASSERT_TRUE(loadAppContent(content, library, errors, notes)) << errors;
        ASSERT_FALSE(notes.empty());
        // The note must carry the same reason that addCompiled gave above for the same file.
        EXPECT_NE(notes.front().find("is not used (" + why), std::string::npos) << notes.front();
        ASSERT_NE(library.find("R"), nullptr);
        EXPECT_EQ(library.find("R")->labels.at("go"), 2);

        // Puts the folder back as SetUp left it; removing a file that is not there does no harm.
        // Without this, the edited root.yaml would still be there in the next case, which could
        // then pass for the wrong reason.
        fs::remove(dir / "content" / "more.yaml");
        writeAll(contentDir() + "/root.yaml", kSmallContent);
    }
}

// No none.sf2 is ever created, so loading, compiling and reading back a bank must not need its
// SoundFont.
TEST(RefusedCompiledSoundBank, ADamagedOrStaleBankIsRefusedWithItsReason) {
    const fs::path dir = fs::temp_directory_path() / "tt_compiled_bank_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string yamlPath = (dir / "bank.yaml").string();
    const std::string text = "soundfont: none.sf2\nsounds:\n  ding: {instrument: piano, notes: c5 e5}\n";
    writeAll(yamlPath, text);
    const SoundBank bank = SoundBank::load(yamlPath);
    std::uint64_t digest = 0;
    std::string bytes, why;
    ASSERT_TRUE(SoundBank::sourceDigest(yamlPath, digest, why)) << why;
    ASSERT_TRUE(bank.writeCompiled(yamlPath, digest, bytes, why)) << why;
    const std::string compiledPath = (dir / "bank.ttc").string();

    writeAll(compiledPath, bytes);
    auto again = SoundBank::loadCompiled(compiledPath, yamlPath, why);
    ASSERT_TRUE(again) << why;
    ASSERT_EQ(again->sounds().size(), 1u);
    EXPECT_EQ(again->sounds()[0].score.parts, bank.sounds()[0].score.parts);

    std::string damaged = bytes;
    damaged[damaged.size() - 3] ^= 0x01;
    writeAll(compiledPath, damaged);
    EXPECT_FALSE(SoundBank::loadCompiled(compiledPath, yamlPath, why));
    EXPECT_NE(why.find("checksum"), std::string::npos) << why;

    // The content's compiled form is of another kind.
    writeAll(compiledPath, readAll(kAssets + "/compiled/content.ttc"));
    // This file is whole and valid as content, so the refusal has to come from its kind and not
    // from damage.
    EXPECT_FALSE(SoundBank::loadCompiled(compiledPath, yamlPath, why));
    EXPECT_NE(why.find("another kind"), std::string::npos) << why;

    // The good bytes go back first, so the added sound in the YAML is the only reason left for a
    // refusal. The new line continues the sounds map at the same indent.
    writeAll(compiledPath, bytes);
    writeAll(yamlPath, text + "  dong: {instrument: piano, notes: c4}\n");
    EXPECT_FALSE(SoundBank::loadCompiled(compiledPath, yamlPath, why));
    EXPECT_NE(why.find("another sound bank"), std::string::npos) << why;
    fs::remove_all(dir);
}

// The app over a copy of the build's assets whose trimmed SoundFont is damaged: it says so and
// plays from the bank's own SoundFont.
TEST(TrimmedSoundFontFallback, ADamagedTrimmedFontLeavesTheBanksOwn) {
    const fs::path dir = fs::temp_directory_path() / "tt_trimmed_fallback_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "compiled");
    // Copied, not linked: the app reads no file that lies outside its asset folder.
    for (const auto& e : fs::directory_iterator(kAssets))
        if (e.path().filename() != "compiled")
            fs::copy(e.path(), dir / e.path().filename(), fs::copy_options::recursive);
    // The other two compiled files are copied unchanged, which leaves the SoundFont as the only
    // damaged one.
    for (const char* f : {"content.ttc", "bank.ttc"})
        fs::copy(fs::path(kAssets) / "compiled" / f, dir / "compiled" / f);
    writeAll((dir / "compiled" / "instruments.sf2").string(), "RIFF\x04\0\0\0sfbk");

    AppOptions options;
    options.drive = true;
    options.audioOut = (dir / "out.wav").string();
    {
        App app(options);  // gone (its instruments prepared) before its files are
        std::string errors;
        ASSERT_TRUE(app.load(dir.string(), errors)) << errors;
        const std::string events = app.events().take().dump();
        // Two events are expected: one names the trimmed font as not used, the other names the
        // font read in its place.
        EXPECT_NE(events.find("instruments.sf2 is not used"), std::string::npos) << events;
        EXPECT_NE(events.find("FluidR3Mono_GM.sf3 is read"), std::string::npos) << events;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tt::test

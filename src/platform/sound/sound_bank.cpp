/*
 * Turns the YAML text of a sound bank into a SoundBank, throwing SoundError with a file and a line
 * when the content breaks a rule. SoundBank::load reads the file under a size limit and passes its
 * text to parse, which runs a SoundBankReader once. The reader bounds the text, builds the tree,
 * then walks families before sounds. Sounds that stand alone join the bank as they are met; those
 * with a like key are set aside and built after the walk, since they copy a sound already in the
 * bank. The sound list and the name index grow together, so an index value is a position in the
 * list.
 */
#include "platform/sound/sound_bank.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <sstream>

#include "platform/display/content_loader_yaml.h"
#include "platform/display/files/asset_file.h"
#include "platform/sound/note_parser.h"
#include "platform/sound/sound_error.h"

namespace tt {

namespace {

// The reader of the compiled bank keeps its own copy of this limit and the next. They have to
// change together, or one form of the bank would refuse what the other accepts.
constexpr std::size_t kMaxParts = 8;
constexpr double kMaxSeconds = 120;
// Bounds of the bank, as assets/README.md gives them (the real bank holds about 40 KB).
constexpr std::size_t kMaxBankBytes = 1u << 20;
constexpr std::size_t kMaxBankNodes = 200000;  // lists, maps and values
constexpr int kMaxBankDepth = 64;              // nesting of lists and maps
constexpr std::size_t kMaxNotes = 100000;      // of one part, repeats included

}  // namespace

// Reads the YAML tree into a SoundBank. Every fault throws SoundError with "file:line: fault".
class SoundBankReader {
public:
    // Both strings are held by reference, so they must outlive the reader. parse() meets this by
    // building and using the reader within one expression.
    SoundBankReader(const std::string& text, const std::string& path) : m_text(text), m_path(path) {}

    SoundBank read();

private:
    struct Variant {
        std::string name;
        YAML::Node node;
    };

    [[noreturn]] void fail(int line, const std::string& message) const {
        throw SoundError(m_path + ":" + std::to_string(line) + ": " + message);
    }
    // yaml-cpp counts lines from zero while messages count from one, hence the added 1.
    [[noreturn]] void fail(const YAML::Node& node, const std::string& message) const {
        fail(node.Mark().line + 1, message);
    }

    void checkKeys(const YAML::Node& map, std::initializer_list<const char*> allowed,
                   const std::string& what) const;
    std::string text(const YAML::Node& node, const std::string& what) const;
    double number(const YAML::Node& node, const std::string& what, double min, double max) const;
    int whole(const YAML::Node& node, const std::string& what, int min, int max) const;
    double beats(const YAML::Node& node, const std::string& what, double min, double max) const;
    Instrument instrument(const YAML::Node& node) const;
    std::string relative(const std::string& file) const;
    std::string fileOf(const YAML::Node& node, const std::string& what) const;

    void readFamily(const YAML::Node& row);
    void readSound(const std::string& name, const YAML::Node& node);
    Score::Part readPart(const YAML::Node& node, const std::string& where) const;
    void resolveVariants();
    void add(SoundBank::Sound sound, const YAML::Node& at);
    void checkScore(const Score& score, const YAML::Node& at) const;

    const std::string& m_text;
    const std::string& m_path;
    SoundBank m_bank;
    std::vector<Variant> m_variants;
};

// Refusing unknown keys keeps a misspelt optional key from silently leaving its default in force.
// A key that is itself a list or map has empty text here, which matches no allowed name, so it is
// refused as well.
void SoundBankReader::checkKeys(const YAML::Node& map, std::initializer_list<const char*> allowed,
                                const std::string& what) const {
    if (!map.IsMap()) fail(map, what + " must be a mapping");
    for (const auto& kv : map) {
        auto key = kv.first.Scalar();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            fail(kv.first, "unknown key '" + key + "' in " + what);
    }
}

// A key with nothing after its colon is a null node, not a scalar, so it is refused here; a quoted
// empty string is a scalar and passes.
std::string SoundBankReader::text(const YAML::Node& node, const std::string& what) const {
    if (!node.IsScalar()) fail(node, what + " must be a plain value");
    return node.Scalar();
}

double SoundBankReader::number(const YAML::Node& node, const std::string& what, double min,
                               double max) const {
    auto s = text(node, what);
    double v = 0;
    try {
        v = node.as<double>();
    } catch (const YAML::Exception&) {
        fail(node, what + " must be a number, not '" + s + "'");
    }
    // YAML numbers include .inf and .nan. A NaN is neither below min nor above max, so the range
    // tests alone would let it through.
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream range;
        range << what << " must be in " << min << ".." << max;
        fail(node, range.str());
    }
    return v;
}

// The range check in number() comes first, so the cast to int cannot overflow. 2.0 is accepted as
// 2, while 2.5 is refused.
int SoundBankReader::whole(const YAML::Node& node, const std::string& what, int min, int max) const {
    double v = number(node, what, min, max);
    if (v != std::floor(v)) fail(node, what + " must be a whole number");
    return static_cast<int>(v);
}

// Unlike number(), this takes fractions such as 1/3, which the note parser reads; an empty result
// means the text is no beat count.
double SoundBankReader::beats(const YAML::Node& node, const std::string& what, double min, double max) const {
    auto v = NoteParser::beats(text(node, what));
    if (!v) fail(node, what + " must be a number of beats such as 2, 0.5 or 1/3");
    if (*v < min || *v > max) {
        std::ostringstream range;
        range << what << " must be in " << min << ".." << max;
        fail(node, range.str());
    }
    return *v;
}

Instrument SoundBankReader::instrument(const YAML::Node& node) const {
    auto name = text(node, "instrument");
    auto i = Instrument::byName(name);
    if (!i) fail(node, "unknown instrument '" + name + "'");
    return *i;
}

// Works on the spelling of the paths and does not look at the disk. With the bank at
// assets/sounds/bank.yaml, "../x.wav" becomes assets/x.wav; whether such a path may be used is for
// fileOf() to decide.
std::string SoundBankReader::relative(const std::string& file) const {
    std::filesystem::path p(file);
    if (p.is_absolute()) return file;
    return (std::filesystem::path(m_path).parent_path() / p).lexically_normal().string();
}

// A file the bank names (a sample, the SoundFont): next to the bank, in its folder or below,
// once links are followed, and a regular file when it is there (a FIFO would wait for ever).
std::string SoundBankReader::fileOf(const YAML::Node& node, const std::string& what) const {
    const std::string name = text(node, what);
    if (std::filesystem::path(name).is_absolute())
        fail(node, "the " + what + " '" + name + "' must be named relative to the sound bank's folder");
    const std::string path = relative(name);
    std::string folder = std::filesystem::path(m_path).parent_path().string();
    // A bank named without a folder has an empty parent path, so the current directory stands in
    // for it.
    if (folder.empty()) folder = ".";
    std::string why;
    if (!files::resolveInside(folder, path, why))
        fail(node, "the " + what + " '" + name + "' lies outside the sound bank's folder");
    std::error_code ec;
    // A path with nothing at it passes, so a missing file shows up when it is opened. The
    // error_code form keeps exists() from throwing.
    if (std::filesystem::exists(path, ec) && !files::isRegularFile(path, why))
        fail(node, "the " + what + " '" + name + "' is " + why);
    return path;
}

// Runs on finished scores, both those written out and those derived by a variant, because a
// variant can break the rules its base kept: "without" may drop the last part, and a slower tempo
// may stretch the score past the limit.
void SoundBankReader::checkScore(const Score& score, const YAML::Node& at) const {
    if (score.parts.empty()) fail(at, "a score needs at least one part");
    if (score.parts.size() > kMaxParts)
        fail(at, "a score has at most " + std::to_string(kMaxParts) + " parts");
    for (const auto& p : score.parts)
        if (p.notes.empty()) fail(at, "part '" + p.name + "' has no notes");
    if (score.seconds() > kMaxSeconds) fail(at, "a score lasts at most two minutes");
}

// Families, sounds and variants all join the bank here, so one check catches a name used twice
// across the three.
void SoundBankReader::add(SoundBank::Sound sound, const YAML::Node& at) {
    sound.line = at.Mark().line + 1;
    if (m_bank.m_index.count(sound.name)) fail(at, "sound '" + sound.name + "' is defined twice");
    // The size before the push is the position the new sound will get. The index entry also has to
    // be made first because the push moves the name away.
    m_bank.m_index.emplace(sound.name, m_bank.m_sounds.size());
    m_bank.m_sounds.push_back(std::move(sound));
}

// Reads one part, either an entry of a parts list or a whole sound that has a single part. The
// settings are read before the notes because the parser takes them as options, and the instrument
// decides whether the notes are read as drums.
Score::Part SoundBankReader::readPart(const YAML::Node& node, const std::string& where) const {
    Score::Part part;
    NoteParser::Options o;
    int repeat = 1;
    if (auto n = node["name"]) part.name = text(n, "name");
    if (!node["instrument"]) fail(node, where + " needs an instrument");
    part.instrument = instrument(node["instrument"]);
    o.drums = part.instrument.drums();
    if (auto n = node["volume"]) part.volume = whole(n, "volume", 0, 127);
    // Maps -1..1 onto the MIDI range with 0 at the centre: -1 gives 1, 0 gives 64, 1 gives 127,
    // and -0.5 gives 32.5, rounded to 33.
    if (auto n = node["pan"]) part.pan = static_cast<int>(std::lround(64 + 63 * number(n, "pan", -1, 1)));
    if (auto n = node["length"]) o.length = beats(n, "length", 1.0 / 64, 1000);
    if (auto n = node["velocity"]) o.velocity = whole(n, "velocity", 1, 127);
    if (auto n = node["gate"]) o.gate = number(n, "gate", 0.05, 8);
    if (auto n = node["transpose"]) o.transpose = whole(n, "transpose", -48, 48);
    // Applies to entries of a parts list, since the keys allowed for a single-part sound leave out
    // "start".
    if (auto n = node["start"]) o.start = beats(n, "start", 0, 10000);
    if (auto n = node["repeat"]) repeat = whole(n, "repeat", 1, 64);

    // notes: one string, or a list of strings read one after another (phrases shared by anchors).
    auto notesNode = node["notes"];
    if (!notesNode) fail(node, where + " needs notes");
    std::vector<YAML::Node> segments;
    if (notesNode.IsSequence()) {
        for (const auto& n : notesNode) segments.push_back(n);
        if (segments.empty()) fail(notesNode, "notes must not be an empty list");
    } else {
        segments.push_back(notesNode);
    }
    // Beats taken by the rounds so far. With a start of 2 and end() giving 4 for each round, the
    // rounds begin at beats 2, 6 and 10.
    double offset = 0;
    for (int r = 0; r < repeat; ++r) {
        NoteParser::Options ro = o;
        ro.start = o.start + offset;
        // One parser reads all segments of a round, so what it tracks carries over from one string
        // to the next. A new parser per round starts again from the part's options, and each round
        // appends to the same note list.
        NoteParser parser(ro);
        for (const auto& segment : segments) {
            if (parser.parse(text(segment, "notes"), part.notes)) continue;
            // Find the faulty step in the file: the first occurrence of its text after the scalar's start.
            const auto& e = parser.error();
            // The line where the string starts is the fallback when the token is not found.
            // Otherwise the newlines between the start and the token are added, so a fault two
            // lines further down is reported there.
            int line = segment.Mark().line + 1;
            if (segment.Mark().pos >= 0) {
                const auto from = static_cast<std::size_t>(segment.Mark().pos);
                auto at = m_text.find(e.token, from);
                if (at != std::string::npos)
                    line +=
                        static_cast<int>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(from),
                                                    m_text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
            }
            fail(line, "'" + e.token + "' in notes: " + e.message);
        }
        // Checked after each round, so a large repeat stops early instead of filling memory first.
        // At 30000 notes a round, the fourth round reaches 120000 and is refused.
        if (part.notes.size() > kMaxNotes)
            fail(notesNode, where + " holds more than " + std::to_string(kMaxNotes) + " notes");
        offset += parser.end();
    }
    return part;
}

// Makes one sound for each key in "keys", each a score of one part with one note. The settings are
// read once and copied, and the sounds share the line of the "keys" value.
void SoundBankReader::readFamily(const YAML::Node& row) {
    checkKeys(row, {"prefix", "instrument", "keys", "length", "velocity", "volume", "pan"}, "a family");
    for (const char* key : {"prefix", "instrument", "keys"})
        if (!row[key]) fail(row, std::string("a family needs ") + key);
    auto prefix = text(row["prefix"], "prefix");
    Score::Part part;
    part.name = prefix;
    part.instrument = instrument(row["instrument"]);
    if (auto n = row["volume"]) part.volume = whole(n, "volume", 0, 127);
    if (auto n = row["pan"]) part.pan = static_cast<int>(std::lround(64 + 63 * number(n, "pan", -1, 1)));
    NoteParser::Options o;
    o.drums = part.instrument.drums();
    // A gate of 1 lets the note sound for its whole written length, which at the tempo of 60 set
    // below is that many seconds.
    o.gate = 1;
    if (auto n = row["length"]) o.length = number(n, "length", 0.01, 60);
    if (auto n = row["velocity"]) o.velocity = whole(n, "velocity", 1, 127);

    auto keysNode = row["keys"];
    std::istringstream keys(text(keysNode, "keys"));
    std::string key;
    while (keys >> key) {
        SoundBank::Sound sound;
        // The name stops at the colon: prefix "piano" and key "c4:2" give "piano_c4", and a key
        // without a colon is used whole. Two keys that differ only after the colon therefore
        // clash, and add() refuses the second.
        sound.name = prefix + "_" + key.substr(0, key.find(':'));
        sound.score.tempo = 60;  // one beat per second: lengths are in seconds
        Score::Part p = part;
        NoteParser parser(o);
        // Each key must give exactly one note; text that parses to none or to several is refused.
        if (!parser.parse(key, p.notes) || p.notes.size() != 1)
            fail(keysNode, "bad key '" + key + "' in family '" + prefix + "'");
        sound.score.parts.push_back(std::move(p));
        add(std::move(sound), keysNode);
    }
}

// The form is chosen by the first key present, in the order like, sample, then score. Each form
// has its own key list, so mixing them, such as "like" with "sample", fails as an unknown key.
void SoundBankReader::readSound(const std::string& name, const YAML::Node& node) {
    if (!node.IsMap()) fail(node, "sound '" + name + "' must be a mapping");
    SoundBank::Sound sound;
    sound.name = name;
    const std::string where = "sound '" + name + "'";

    if (node["like"]) {
        checkKeys(node, {"like", "instrument", "instruments", "without", "tempo", "until", "seconds"}, where);
        // Held back so that the base may stand later in the file. Apart from its keys, the entry
        // is not checked until resolveVariants().
        m_variants.push_back({name, node});
        return;
    }
    if (node["sample"]) {
        checkKeys(node, {"sample", "gain"}, where);
        auto file = fileOf(node["sample"], "sample");
        sound.sampleFile = file;
        try {
            sound.sample = std::make_shared<SampleFile>(SampleFile::load(file));
        } catch (const SoundError& e) {
            // A loading fault is thrown again under the bank's file and line, so the message leads
            // to the entry that names the sample.
            fail(node["sample"], e.what());
        }
        if (auto n = node["gain"]) sound.gain = static_cast<float>(number(n, "gain", 0, 4));
        add(std::move(sound), node);
        return;
    }

    if (auto n = node["tempo"]) sound.score.tempo = number(n, "tempo", 10, 400);
    if (node["parts"]) {
        checkKeys(node, {"tempo", "parts"}, where);
        auto parts = node["parts"];
        if (!parts.IsSequence()) fail(parts, "parts must be a list");
        for (const auto& p : parts) {
            checkKeys(p,
                      {"name", "instrument", "notes", "length", "velocity", "gate", "volume", "pan",
                       "transpose", "start", "repeat"},
                      "a part of " + where);
            sound.score.parts.push_back(readPart(p, "a part of " + where));
        }
    } else {
        checkKeys(node,
                  {"tempo", "instrument", "notes", "length", "velocity", "gate", "volume", "pan", "transpose",
                   "repeat"},
                  where);
        sound.score.parts.push_back(readPart(node, where));
    }
    checkScore(sound.score, node);
    add(std::move(sound), node);
}

// Builds each variant by copying its base's score and changing the copy. The order of steps
// matters: "instruments" follows "instrument" so that a named part overrides the general choice,
// and "seconds" comes last because it measures the score after parts were dropped and notes cut.
void SoundBankReader::resolveVariants() {
    for (const auto& v : m_variants) {
        const auto& node = v.node;
        auto baseName = text(node["like"], "like");
        auto base = m_bank.find(baseName);
        if (!base)
            fail(node["like"],
                 "'" + baseName +
                     "' is not a sound defined above or below (variants of variants are not allowed)");
        // This reference is good only until add() at the end of the loop, where the push may move
        // the list's storage.
        const auto& b = m_bank.m_sounds[*base];
        if (b.sample) fail(node["like"], "'" + baseName + "' is a sample, not a score");
        SoundBank::Sound sound;
        sound.name = v.name;
        sound.score = b.score;
        if (auto n = node["tempo"]) sound.score.tempo = number(n, "tempo", 10, 400);
        // Gives the first part with that name, or fails at the key. The reference points into the
        // copied score, so it must not be kept across the erasing of parts below.
        auto partNamed = [&](const YAML::Node& key) -> Score::Part& {
            auto partName = text(key, "part name");
            for (auto& p : sound.score.parts)
                if (p.name == partName) return p;
            fail(key, "'" + baseName + "' has no part '" + partName + "'");
        };
        if (auto n = node["instrument"]) {
            auto i = instrument(n);
            if (i.drums())
                fail(n, "a variant's instrument replaces pitched parts; name drum parts in instruments");
            for (auto& p : sound.score.parts)
                if (!p.instrument.drums()) p.instrument = i;
        }
        if (auto ins = node["instruments"]) {
            if (!ins.IsMap()) fail(ins, "instruments must map part names to instruments");
            for (const auto& kv : ins) {
                auto& part = partNamed(kv.first);
                auto i = instrument(kv.second);
                // The notes were parsed as drums or as pitches when the base was read and are not
                // parsed again, so the instrument has to stay of the same kind.
                if (i.drums() != part.instrument.drums())
                    fail(kv.second, "a part cannot change between drums and pitched");
                part.instrument = i;
            }
        }
        if (auto without = node["without"]) {
            if (!without.IsSequence()) fail(without, "without must be a list of part names");
            std::set<std::string> drop;
            for (const auto& w : without) {
                // Called for its check alone: an unknown name fails here. Nothing is erased until
                // the whole list is read, so naming a part twice does no harm.
                partNamed(w);
                drop.insert(w.Scalar());
            }
            std::erase_if(sound.score.parts, [&](const Score::Part& p) { return drop.count(p.name) > 0; });
        }
        if (auto n = node["until"]) {
            // The beginning of the score: notes that start before the beat, cut to end there.
            const double until = beats(n, "until", 0.25, 10000);
            for (auto& p : sound.score.parts) {
                // Starts are sums of fractions such as 1/3 and may land a hair below the cut. The
                // tolerance drops such a note instead of keeping it as an inaudible sliver.
                std::erase_if(p.notes, [&](const Score::Note& note) { return note.start >= until - 1e-9; });
                for (auto& note : p.notes) {
                    // With until at 4, a note that starts at 3 and lasts 2 is cut to 1. The erase
                    // above guarantees that what remains is positive.
                    note.length = std::min(note.length, until - note.start);
                    note.written = std::min(note.written, until - note.start);
                }
            }
            // Parts that enter after the cut are now empty and would make checkScore() refuse the
            // variant, so they go first.
            std::erase_if(sound.score.parts, [](const Score::Part& p) { return p.notes.empty(); });
            if (sound.score.parts.empty()) fail(n, "no note starts before beat " + n.Scalar());
        }
        if (auto n = node["seconds"]) {
            // The tempo at which the score lasts this long, until its last note ends.
            if (node["tempo"]) fail(n, "a variant gives its tempo or its length in seconds, not both");
            const double seconds = number(n, "seconds", 0.1, kMaxSeconds);
            // Duration is inversely proportional to tempo. A score of 10 seconds at 120 that
            // should last 5 gets 120 x 10 / 5 = 240; asking for 2 seconds would need 600 and is
            // refused.
            const double tempo = sound.score.tempo * sound.score.seconds() / seconds;
            if (tempo < 10 || tempo > 400)
                fail(n, "lasting " + n.Scalar() + " seconds needs a tempo outside 10..400");
            sound.score.tempo = tempo;
        }
        checkScore(sound.score, node);
        add(std::move(sound), node);
    }
}

SoundBank SoundBankReader::read() {
    // The content's bounds first, on the content's own parser: size, nesting and nodes, each
    // refused with its line before the tree is built.
    if (m_text.size() > kMaxBankBytes)
        fail(1, "the sound bank holds " + std::to_string(m_text.size()) + " bytes, more than " +
                    std::to_string(kMaxBankBytes));
    content::YamlDocument::Limits limits;
    limits.maxDepth = kMaxBankDepth;
    limits.maxNodes = kMaxBankNodes;
    const content::YamlDocument::Parsed checked = content::YamlDocument::parse(m_text, limits);
    if (!checked.error.empty()) fail(checked.errorLine, checked.error);
    YAML::Node root;
    try {
        root = YAML::Load(m_text);
    } catch (const YAML::ParserException& e) {
        fail(e.mark.line + 1, e.msg);
    }
    if (!root.IsMap()) fail(1, "the sound bank must be a mapping with 'sounds'");
    checkKeys(root, {"soundfont", "gain", "families", "sounds"}, "the sound bank");
    if (auto n = root["soundfont"]) m_bank.m_soundFont = fileOf(n, "soundfont");
    if (auto n = root["gain"]) m_bank.m_gain = static_cast<float>(number(n, "gain", 0.01, 10));
    // Families come first and so take the lower positions; a sound that reuses a family's name is
    // reported at the sound's own line.
    if (auto families = root["families"]) {
        if (!families.IsSequence()) fail(families, "families must be a list");
        for (const auto& f : families) readFamily(f);
    }
    if (auto sounds = root["sounds"]) {
        if (!sounds.IsMap()) fail(sounds, "sounds must map names to sounds");
        for (const auto& kv : sounds) readSound(text(kv.first, "a sound name"), kv.second);
    }
    resolveVariants();
    // Moves the bank out, so a reader is good for a single read().
    return std::move(m_bank);
}

SoundBank SoundBank::parse(const std::string& text, const std::string& path) {
    return SoundBankReader(text, path).read();
}

SoundBank SoundBank::load(const std::string& path) {
    files::RegularFile file;
    std::string text, why;
    if (!file.open(path, why)) throw SoundError(path + ":1: cannot read the sound bank: " + why);
    if (file.size() > kMaxBankBytes)  // refused by its size, before it is read
        throw SoundError(path + ":1: the sound bank holds " + std::to_string(file.size()) +
                         " bytes, more than " + std::to_string(kMaxBankBytes));
    if (!file.readAll(kMaxBankBytes, text, why))
        throw SoundError(path + ":1: cannot read the sound bank: " + why);
    return parse(text, path);
}

std::optional<std::size_t> SoundBank::find(const std::string& name) const {
    auto it = m_index.find(name);
    if (it == m_index.end()) return std::nullopt;
    return it->second;
}

// Samples have no parts and add nothing. The linear search keeps the order of first use, which a
// sorted set would lose.
std::vector<Instrument> SoundBank::instruments() const {
    std::vector<Instrument> out;
    for (const auto& s : m_sounds)
        for (const auto& p : s.score.parts)
            if (std::find(out.begin(), out.end(), p.instrument) == out.end()) out.push_back(p.instrument);
    return out;
}

}  // namespace tt

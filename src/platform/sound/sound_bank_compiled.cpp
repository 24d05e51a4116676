// The sound bank's compiled form: the bank's own settings, its sounds in the order the YAML reader
// made them, their parts and their notes, each a run of the section below it. Read back in place,
// every value is checked against the YAML reader's bounds; the first fault refuses the file.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/display/compiled/frame.h"
#include "platform/display/files/asset_file.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_error.h"

namespace tt {

namespace fs = std::filesystem;
using namespace compiled;

namespace {

// The values are section numbers, and kRecordBytes lists its sizes in this same order, so the two
// must change together.
enum Section : std::size_t { kStrings, kBank, kSounds, kParts, kNotes, kSectionCount };

struct BankRecord {
    Str soundFont;   // relative to the bank's folder; empty: none
    Str sourceFont;  // the one the YAML names, when soundFont was made from it; empty: soundFont
    double gain = 0;
};
// The explicit pad fills the four bytes before the first double, so they are written as zero and
// not left as unset padding.
struct SoundRecord {
    Str name, sample;  // sample: relative to the bank's folder; empty: a score
    std::uint32_t line = 0, pad = 0;
    double tempo = 0;
    double gain = 0;
    Span parts;
};
struct PartRecord {
    Str name;
    std::uint32_t bank = 0, program = 0;
    std::int32_t volume = 0, pan = 0;
    Span notes;
};
// The two integers stand side by side so that no padding is needed: 32 bytes, against 40 for
// Score::Note. The field order differs from Score::Note, so values are carried over by field.
struct NoteRecord {
    std::int32_t key = 0, velocity = 0;
    double start = 0, length = 0, written = 0;
};
static_assert(sizeof(BankRecord) == 24 && sizeof(SoundRecord) == 48 && sizeof(PartRecord) == 32 &&
              sizeof(NoteRecord) == 32);

// The bank as the compiled form carries it: a member added to one of these must be written and read
// here (and SoundBank::kCompiledVersion raised) before these sizes are brought up to date.
static_assert(sizeof(SoundBank) == 144 && sizeof(SoundBank::Sound) == 120 && sizeof(Score::Part) == 72 &&
                  sizeof(Score::Note) == 40,
              "the compiled bank must carry every member of the bank");

// Strings are counted in bytes, hence the record size of 1.
constexpr std::uint32_t kRecordBytes[kSectionCount] = {1, sizeof(BankRecord), sizeof(SoundRecord),
                                                       sizeof(PartRecord), sizeof(NoteRecord)};

// The YAML reader's bounds (sound_bank.cpp, assets/README.md).
constexpr std::size_t kMaxParts = 8;
constexpr double kMaxSeconds = 120;

// Reads a whole file of at most limit bytes. Anything but a regular file is refused before it is
// opened, and why is set on each failure.
bool readFile(const std::string& path, std::size_t limit, std::string& out, std::string& why) {
    std::error_code ec;
    const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec || !fs::is_regular_file(path, ec)) {
        why = "not a regular file that can be read";
        return false;
    }
    if (size > limit) {
        why = "it holds more than " + std::to_string(limit) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // The one extra byte shows whether the size still holds. For a file of 100 bytes, the read of
    // 101 stops at 100 with end of file set; a file that has grown fills the buffer without
    // reaching the end, and one that has shrunk gives fewer bytes.
    out.resize(static_cast<std::size_t>(size) + 1);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.eof() || out.size() != size) {
        why = "it changed while it was read";
        return false;
    }
    return true;
}

// With folder assets/sounds, assets/sounds/a.wav becomes a.wav. An empty name stays empty, and a
// path with no relative form, such as an absolute one against a relative folder, is kept
// unchanged. Forward slashes are used on each platform.
std::string relativeTo(const fs::path& folder, const std::string& file) {
    if (file.empty()) return file;
    const fs::path rel = fs::path(file).lexically_relative(folder);
    return rel.empty() ? file : rel.generic_string();
}

}  // namespace

// Fills a SoundBank from an opened body, going down from bank to sounds, parts and notes. The
// steps return false at the first fault, with the reason in m_why and the sound being read in
// m_where. The body is held by reference and must outlive the reader.
class CompiledBankReader {
public:
    CompiledBankReader(const Body& body, const std::string& path)
        : m_body(body),
          m_folder(fs::path(path).parent_path()),
          m_parts(body, kParts),
          m_notes(body, kNotes) {}

    // On false the bank may be partly filled and has to be thrown away, as loadCompiled() does.
    bool read(SoundBank& bank, std::string& why) {
        const bool ok = readAll(bank);
        if (!ok) why = m_where.empty() ? m_why : m_where + ": " + m_why;
        return ok;
    }

private:
    bool fail(const std::string& what) {
        m_why = what;
        return false;
    }
    bool text(Str s, std::string& out) {
        std::string_view v;
        if (!m_body.text(s, v)) return fail("a name lies outside the strings or holds a NUL byte");
        out.assign(v);
        return true;
    }
    // Written as what must hold, so a NaN, which fails both comparisons, is refused.
    bool within(double v, double lo, double hi, const char* what) {
        return (v >= lo && v <= hi) || fail(std::string(what) + " lies outside its range");
    }
    std::string file(const std::string& relative) const {
        return (m_folder / relative).lexically_normal().string();
    }
    // A file the bank names, relative to its folder: inside `folder` once links are followed (the
    // bank's folder, as the YAML reader has it; the asset folder above it for the SoundFont the
    // build trimmed, which lies beside the compiled files), and a regular file where it exists.
    bool checked(const std::string& relative, const fs::path& folder, const char* what, std::string& out) {
        if (fs::path(relative).is_absolute())
            return fail(std::string("the ") + what + " is not named relatively");
        out = file(relative);
        std::string why;
        const std::string inside = folder.empty() ? "." : folder.string();
        if (!files::resolveInside(inside, out, why))
            return fail(std::string("the ") + what + " '" + relative + "' lies outside " + inside);
        std::error_code ec;
        if (fs::exists(out, ec) && !files::isRegularFile(out, why))
            return fail(std::string("the ") + what + " '" + relative + "' is " + why);
        return true;
    }

    bool readAll(SoundBank& bank) {
        if (m_body.count(kBank) != 1) return fail("it holds no bank settings");
        const auto b = m_body.record<BankRecord>(kBank, 0);
        std::string font, source;
        if (!text(b.soundFont, font) || !text(b.sourceFont, source) || !within(b.gain, 0.01, 10, "the gain"))
            return false;
        // With the bank in assets/sounds, a font that has a separate source may lie anywhere under
        // assets, while one the YAML names itself must lie under assets/sounds.
        if (!font.empty() &&
            !checked(font, source.empty() ? m_folder : m_folder.parent_path(), "SoundFont", bank.m_soundFont))
            return false;
        if (!source.empty() && !checked(source, m_folder, "SoundFont", bank.m_sourceSoundFont)) return false;
        bank.m_gain = static_cast<float>(b.gain);
        bank.m_sounds.reserve(m_body.count(kSounds));
        for (std::uint64_t i = 0; i < m_body.count(kSounds); ++i) {
            SoundBank::Sound s;
            if (!sound(m_body.record<SoundRecord>(kSounds, i), s)) return false;
            // The name index refuses a second entry of the same name. The position is taken before
            // the push, as in the YAML reader.
            if (!bank.m_index.emplace(s.name, bank.m_sounds.size()).second)
                return fail("it is defined twice");
            bank.m_sounds.push_back(std::move(s));
        }
        // The checks that follow concern the whole file, so the last sound's name must not stand
        // before their message.
        m_where.clear();
        if (!m_parts.done() || !m_notes.done()) return fail("it holds parts or notes that no sound uses");
        return true;
    }

    bool sound(const SoundRecord& rec, SoundBank::Sound& s) {
        if (!text(rec.name, s.name)) return false;
        s.line = static_cast<int>(rec.line);
        m_where = "sound '" + s.name + "' (line " + std::to_string(s.line) + ")";
        std::string sample;
        if (!text(rec.sample, sample) || !m_parts.take(rec.parts))
            return fail("its parts are not where they should be");
        // A sample name decides the kind of sound: with one, there may be no parts and the tempo
        // is ignored; without one, the gain is ignored and the score is read.
        if (!sample.empty()) {
            if (rec.parts.count) return fail("a sample has no parts");
            if (!within(rec.gain, 0, 4, "a sample's gain")) return false;
            s.gain = static_cast<float>(rec.gain);
            try {
                // checked() fills in s.sampleFile, which the load on the next line uses, so the
                // order matters.
                if (!checked(sample, m_folder, "sample", s.sampleFile)) return false;
                s.sample = std::make_shared<SampleFile>(SampleFile::load(s.sampleFile));
            } catch (const SoundError& e) {
                return fail(e.what());
            }
            return true;
        }
        if (!within(rec.tempo, 10, 400, "the tempo")) return false;
        s.score.tempo = rec.tempo;
        // Checked before the resize, so a damaged count cannot ask for a huge allocation.
        if (rec.parts.count < 1 || rec.parts.count > kMaxParts) return fail("a score has 1 to 8 parts");
        s.score.parts.resize(rec.parts.count);
        for (std::uint32_t i = 0; i < rec.parts.count; ++i)
            if (!part(m_body.record<PartRecord>(kParts, rec.parts.first + i), s.score.parts[i])) return false;
        // The negated test also refuses a NaN duration, which a plain "greater than" would let
        // pass.
        if (!(s.score.seconds() <= kMaxSeconds)) return fail("a score lasts at most two minutes");
        return true;
    }

    bool part(const PartRecord& rec, Score::Part& p) {
        if (!text(rec.name, p.name)) return false;
        // Two kinds of instrument are accepted: bank 128 with program 0 for drums, and bank 0 with
        // programs 0 to 127 for pitched parts. Bank 128 with program 5 is refused.
        const bool drums = rec.bank == 128 && rec.program == 0;
        if (!drums && (rec.bank != 0 || rec.program > 127))
            return fail("a part's instrument is no preset of the bank");
        p.instrument = {static_cast<int>(rec.bank), static_cast<int>(rec.program)};
        if (!within(rec.volume, 0, 127, "a part's volume") || !within(rec.pan, 0, 127, "a part's pan"))
            return false;
        p.volume = rec.volume;
        p.pan = rec.pan;
        if (rec.notes.count < 1 || !m_notes.take(rec.notes))
            return fail("a part's notes are not where they should be");
        p.notes.resize(rec.notes.count);
        for (std::uint32_t i = 0; i < rec.notes.count; ++i) {
            const auto n = m_body.record<NoteRecord>(kNotes, rec.notes.first + i);
            if (!within(n.key, 0, 127, "a note's pitch") ||
                !within(n.velocity, 1, 127, "a note's velocity") ||
                !within(n.start, 0, 1e9, "a note's start") || !within(n.length, 0, 1e9, "a note's length") ||
                !within(n.written, 0, 1e9, "a note's step"))
                return false;
            // The values follow the member order of Score::Note, where velocity comes after
            // length, and not that of the record.
            p.notes[i] = {n.key, n.start, n.length, n.velocity, n.written};
        }
        return true;
    }

    const Body& m_body;
    fs::path m_folder;
    Cursor m_parts, m_notes;
    std::string m_where, m_why;
};

// Writes the records in the order the reader takes them. Paths are stored relative to the bank's
// folder, which is normalised first because relativeTo() compares spellings only.
bool SoundBank::writeCompiled(const std::string& path, std::uint64_t digest, std::string& out,
                              std::string& why) const {
    Writer w(Kind::SoundBank, kCompiledVersion, {std::begin(kRecordBytes), std::end(kRecordBytes)}, kStrings);
    const fs::path folder = fs::path(path).parent_path().lexically_normal();
    w.add(kBank, BankRecord{w.text(relativeTo(folder, m_soundFont)),
                            w.text(m_sourceSoundFont.empty() ? std::string()
                                                             : relativeTo(folder, m_sourceSoundFont)),
                            m_gain});
    for (const auto& s : m_sounds) {
        SoundRecord rec{};
        rec.name = w.text(s.name);
        rec.line = static_cast<std::uint32_t>(s.line);
        rec.tempo = s.score.tempo;
        rec.gain = s.gain;
        rec.sample = w.text(s.sample ? relativeTo(folder, s.sampleFile) : std::string());
        // The run begins at the section's present end, so the count is taken before the parts are
        // added. With 5 parts already written, a sound with 2 gets the span {5, 2} and the next
        // sound starts at 7. The notes of a part work the same way.
        rec.parts = {w.count(kParts), static_cast<std::uint32_t>(s.sample ? 0 : s.score.parts.size())};
        for (const auto& p : s.score.parts) {
            PartRecord part{};
            part.name = w.text(p.name);
            part.bank = static_cast<std::uint32_t>(p.instrument.bank);
            part.program = static_cast<std::uint32_t>(p.instrument.program);
            part.volume = p.volume;
            part.pan = p.pan;
            part.notes = {w.count(kNotes), static_cast<std::uint32_t>(p.notes.size())};
            for (const auto& n : p.notes)
                w.add(kNotes, NoteRecord{n.key, n.velocity, n.start, n.length, n.written});
            w.add(kParts, part);
        }
        w.add(kSounds, rec);
    }
    return w.finish(digest, out, why);
}

// The YAML file has to be readable too, since its digest is compared, but it is not parsed. The
// body is read in place, so bytes must live until the bank is built.
std::optional<SoundBank> SoundBank::loadCompiled(const std::string& compiledPath, const std::string& path,
                                                 std::string& why) {
    std::string bytes;
    std::uint64_t digest = 0;
    if (!readFile(compiledPath, 16u << 20, bytes, why) || !sourceDigest(path, digest, why))
        return std::nullopt;
    Body body;
    if (!body.open(bytes, Kind::SoundBank, kCompiledVersion, kRecordBytes, kStrings, why))
        return std::nullopt;
    // Compared before any sound is read, so a bank made from an older YAML file is refused without
    // loading its samples.
    if (body.sourceDigest() != digest) {
        why = "it was compiled from another sound bank than " + path;
        return std::nullopt;
    }
    SoundBank bank;
    if (!CompiledBankReader(body, path).read(bank, why)) return std::nullopt;
    return bank;
}

bool SoundBank::sourceDigest(const std::string& path, std::uint64_t& out, std::string& why) {
    std::string bytes;
    if (!readFile(path, 16u << 20, bytes, why)) {
        // The path is put in front because loadCompiled() reads two files, and this tells a fault
        // in the YAML file from one in the compiled file.
        why = path + ": " + why;
        return false;
    }
    SourceDigest d;
    // Only the file's own name goes in, not its folder, so the same bank in another directory has
    // the same digest, while renaming the file changes it.
    d.add(fs::path(path).filename().string(), bytes);
    out = d.value();
    return true;
}

}  // namespace tt

#pragma once

// The frame of every compiled file (the compiled content, the compiled sound bank): a header with a
// magic, a format version, what the file holds, a checksum of the body and a digest of the sources
// it was compiled from; then the body: a table of sections, each an array of fixed-size records
// (or of bytes, for the strings), read where they lie. Little-endian, numbers of fixed width and
// IEEE doubles, every record padded explicitly so that a file is the same bytes for the same input.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tt::compiled {

static_assert(std::endian::native == std::endian::little, "compiled files are read in place, little-endian");

// A 64-bit hash of bytes (four lanes of multiply and rotate, then an avalanche): the checksum of a
// body and the digest of sources. Not for secrets; it finds changed and damaged files.
std::uint64_t hash64(const void* data, std::size_t size, std::uint64_t seed = 0);
inline std::uint64_t hash64(std::string_view s, std::uint64_t seed = 0) {
    return hash64(s.data(), s.size(), seed);
}

enum class Kind : std::uint32_t { Content = 1, SoundBank = 2 };

struct Header {
    char magic[8];
    std::uint32_t version;
    Kind kind;
    std::uint64_t bodyBytes;
    std::uint64_t checksum;      // hash64 of the body
    std::uint64_t sourceDigest;  // of the text files it was compiled from
    std::uint32_t sections;      // entries of the section table that starts the body
    std::uint32_t reserved;
};
static_assert(sizeof(Header) == 48);

inline constexpr char kMagic[8] = {'T', 'U', 'N', 'E', 'T', 'O', 'Y', '\x1a'};

struct SectionEntry {
    std::uint64_t offset;  // in the body
    std::uint64_t count;   // records (bytes, for a section of bytes)
    std::uint32_t recordBytes;
    std::uint32_t reserved;
};
static_assert(sizeof(SectionEntry) == 24);

// A string of the strings section, and a run of records of another section.
struct Str {
    std::uint32_t offset = 0, size = 0;
};
struct Span {
    std::uint32_t first = 0, count = 0;
};

// Builds a compiled file: records are appended to their sections, strings kept once each.
class Writer {
public:
    // recordBytes: the size of each section's records (1 for the strings section).
    Writer(Kind kind, std::uint32_t version, std::vector<std::uint32_t> recordBytes,
           std::size_t stringSection);

    template <class R>
    std::uint32_t add(std::size_t section, const R& record) {
        auto& bytes = m_sections[section];
        const auto index = static_cast<std::uint32_t>(bytes.size() / sizeof(R));
        const auto* p = reinterpret_cast<const std::byte*>(&record);
        bytes.insert(bytes.end(), p, p + sizeof(R));
        return index;
    }
    std::uint32_t count(std::size_t section) const {
        return static_cast<std::uint32_t>(m_sections[section].size() / m_recordBytes[section]);
    }
    Str text(std::string_view s);
    // The whole file. False (and why) when a section or the strings pass what 32-bit indexes hold.
    bool finish(std::uint64_t sourceDigest, std::string& out, std::string& why) const;

private:
    Kind m_kind;
    std::uint32_t m_version;
    std::vector<std::uint32_t> m_recordBytes;
    std::size_t m_strings;
    std::vector<std::vector<std::byte>> m_sections;
    std::unordered_map<std::string, Str> m_known;
};

// A compiled file checked for its frame: the magic, the version and kind asked for, the sizes, the
// checksum, and each section inside the body with the record size the reader expects. The records
// are read where they lie; the bytes must outlive the view.
class Body {
public:
    bool open(std::string_view file, Kind kind, std::uint32_t version,
              std::span<const std::uint32_t> recordBytes, std::size_t stringSection, std::string& why);

    std::uint64_t sourceDigest() const { return m_header.sourceDigest; }
    std::uint64_t count(std::size_t section) const { return m_sections[section].count; }

    // Record i of a section (i below count(section)), copied out of the bytes.
    template <class R>
    R record(std::size_t section, std::uint64_t i) const {
        R r;
        std::memcpy(&r, m_body.data() + m_sections[section].offset + i * sizeof(R), sizeof(R));
        return r;
    }
    // The string, when it lies inside the strings section and holds no NUL byte.
    bool text(Str s, std::string_view& out) const;

private:
    Header m_header{};
    std::string_view m_body;
    std::vector<SectionEntry> m_sections;
    std::size_t m_strings = 0;
};

// Records of a section taken in order, each run starting where the one before ended, so that no
// record serves two owners: a file can never unfold into more than it holds.
class Cursor {
public:
    Cursor(const Body& body, std::size_t section) : m_total(body.count(section)) {}
    bool take(Span s) {
        if (s.first != m_next || s.count > m_total - m_next) return false;
        m_next += s.count;
        return true;
    }
    bool done() const { return m_next == m_total; }

private:
    std::uint64_t m_total;
    std::uint64_t m_next = 0;
};

// The digest of text sources: each file's name, size and bytes, in the order given.
class SourceDigest {
public:
    void add(std::string_view name, std::string_view bytes);
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0x7475'6e65'746f'7921ull;
};

}  // namespace tt::compiled

/*
 * Packs sections of fixed-size records into one checked block of bytes and opens it again. Writer
 * gathers each section's bytes, and finish lays them out behind a section table and puts a header
 * with the body's checksum in front. Body::open tests header, checksum and table in turn, and text
 * may be called only after it has returned true. Sections are told apart by index alone, so writer
 * and reader must give the same record sizes in the same order.
 */
#include "frame.h"

#include <limits>

namespace tt::compiled {

namespace {

// All three are odd, so multiplying by them modulo 2^64 loses no bits. Changing one makes every
// file already written fail its checksum.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

// Copying allows any alignment. The bytes are taken in the machine's own order, so hashes agree
// only between machines of the same byte order.
std::uint64_t load64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint64_t round(std::uint64_t acc, std::uint64_t in) { return std::rotl(acc + in * kP2, 31) * kP1; }

std::uint64_t avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

}  // namespace

// An input of 77 bytes goes through two blocks of 32, then one word of 8, then five single bytes;
// one under 32 bytes skips the lanes and starts from the seed.
std::uint64_t hash64(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    std::uint64_t h;
    if (size >= 32) {
        // (1) four lanes over whole blocks of 32 bytes
        std::uint64_t v[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
        for (; end - p >= 32; p += 32)
            for (int i = 0; i < 4; ++i) v[i] = round(v[i], load64(p + 8 * i));
        h = std::rotl(v[0], 1) + std::rotl(v[1], 7) + std::rotl(v[2], 12) + std::rotl(v[3], 18);
        for (std::uint64_t lane : v) h = (h ^ round(0, lane)) * kP1 + kP3;
    } else {
        h = seed + kP3;
    }
    h += size;
    // (2) what is left, 8 bytes and then 1 at a time
    for (; end - p >= 8; p += 8) h = std::rotl(h ^ round(0, load64(p)), 27) * kP1 + kP3;
    for (; p < end; ++p) h = std::rotl(h ^ (*p * kP3), 11) * kP1;
    return avalanche(h);
}

Writer::Writer(Kind kind, std::uint32_t version, std::vector<std::uint32_t> recordBytes,
               std::size_t stringSection)
    : m_kind(kind),
      m_version(version),
      m_recordBytes(std::move(recordBytes)),
      m_strings(stringSection),
      m_sections(m_recordBytes.size()) {}

// Equal strings share one stored copy. No terminator is written, so the size in Str is the only
// mark of the end.
Str Writer::text(std::string_view s) {
    auto it = m_known.find(std::string(s));
    if (it != m_known.end()) return it->second;
    auto& bytes = m_sections[m_strings];
    const Str str{static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(s.size())};
    const auto* p = reinterpret_cast<const std::byte*>(s.data());
    bytes.insert(bytes.end(), p, p + s.size());
    m_known.emplace(std::string(s), str);
    return str;
}

bool Writer::finish(std::uint64_t sourceDigest, std::string& out, std::string& why) const {
    constexpr std::uint64_t kIndexes = std::numeric_limits<std::uint32_t>::max();
    std::vector<SectionEntry> table(m_sections.size());
    std::uint64_t at = sizeof(SectionEntry) * table.size();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        // Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays. Offsets count from the
        // start of the body, not of the file.
        at = (at + 7) & ~std::uint64_t{7};
        const std::uint64_t count = m_sections[i].size() / m_recordBytes[i];
        if (count > kIndexes) {
            why = "a section holds more records than 32-bit indexes reach";
            return false;
        }
        table[i] = {at, count, m_recordBytes[i], 0};
        at += m_sections[i].size();
    }
    // Filled with zeros so that the gaps between sections are the same on each run, and with them
    // the checksum.
    std::string body(static_cast<std::size_t>(at), '\0');
    std::memcpy(body.data(), table.data(), sizeof(SectionEntry) * table.size());
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (!m_sections[i].empty())
            std::memcpy(body.data() + table[i].offset, m_sections[i].data(), m_sections[i].size());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = m_version;
    h.kind = m_kind;
    h.bodyBytes = body.size();
    // Covers the table and the records but not the header, whose source digest therefore goes
    // unchecked by it.
    h.checksum = hash64(body);
    h.sourceDigest = sourceDigest;
    h.sections = static_cast<std::uint32_t>(table.size());
    out.assign(reinterpret_cast<const char*>(&h), sizeof h);
    out += body;
    return true;
}

// The order of the tests matters: the size is known to hold a header before one is copied, and
// kind and version come before length and checksum, so a file of another version is reported as
// that and not as damaged. A failed call may already have set some members.
bool Body::open(std::string_view file, Kind kind, std::uint32_t version,
                std::span<const std::uint32_t> recordBytes, std::size_t stringSection, std::string& why) {
    if (file.size() < sizeof(Header) || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a compiled file of this app (no magic)";
        return false;
    }
    std::memcpy(&m_header, file.data(), sizeof(Header));
    if (m_header.kind != kind) {
        why = "a compiled file of another kind";
        return false;
    }
    if (m_header.version != version) {
        why = "format version " + std::to_string(m_header.version) + ", this app reads version " +
              std::to_string(version);
        return false;
    }
    if (m_header.bodyBytes != file.size() - sizeof(Header)) {
        why = "cut short or padded (the header gives " + std::to_string(m_header.bodyBytes) +
              " bytes, the file " + std::to_string(file.size() - sizeof(Header)) + ")";
        return false;
    }
    m_body = file.substr(sizeof(Header));
    if (hash64(m_body) != m_header.checksum) {
        why = "damaged (its checksum does not match)";
        return false;
    }
    if (m_header.sections != recordBytes.size() ||
        m_body.size() / sizeof(SectionEntry) < recordBytes.size()) {
        why = "its section table does not match the format";
        return false;
    }
    m_sections.resize(recordBytes.size());
    std::memcpy(m_sections.data(), m_body.data(), sizeof(SectionEntry) * m_sections.size());
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        // With a body of 1000 bytes, an offset of 984 and records of 16, a count of 1 passes and 2
        // is refused. The expected record sizes must not be zero, as they divide here.
        const SectionEntry& s = m_sections[i];
        // Overflow-safe: count * recordBytes must fit in what follows offset.
        if (s.recordBytes != recordBytes[i] || s.offset > m_body.size() ||
            s.count > (m_body.size() - s.offset) / recordBytes[i]) {
            why = "section " + std::to_string(i) + " lies outside the file or has records of another size";
            return false;
        }
    }
    m_strings = stringSection;
    return true;
}

// The string section must have records of one byte, which makes its count a length in bytes. With
// a count of 100 and an offset of 90, a size of 10 passes and 11 fails; comparing with the
// remainder avoids a sum that could wrap. A string with a zero byte inside is refused too, though
// out has been set by then.
bool Body::text(Str s, std::string_view& out) const {
    const SectionEntry& e = m_sections[m_strings];
    if (s.offset > e.count || s.size > e.count - s.offset) return false;
    out = m_body.substr(static_cast<std::size_t>(e.offset + s.offset), s.size);
    return out.find('\0') == std::string_view::npos;
}

// Each hash seeds the next, so the result depends on the order of the calls and on the names as
// well as the contents.
void SourceDigest::add(std::string_view name, std::string_view bytes) {
    const std::uint64_t size = bytes.size();
    std::uint64_t h = hash64(name, m_value);
    h = hash64(&size, sizeof size, h);
    m_value = hash64(bytes, h);
}

}  // namespace tt::compiled

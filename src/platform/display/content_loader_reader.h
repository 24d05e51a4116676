#pragma once

// The loader's inside: one generic walker reads every kind of node from a table of rows
// {key, reader, need}; the readers of each concern live in their own file (scalars and colours,
// graphics, timelines and keys, the resolve pass).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content_loader.h"
#include "content_loader_yaml.h"
#include "symbol.h"

namespace tt {
struct BehaviourEntry;
}

namespace tt::content {

using Node = YamlDocument::Node;

// Bounds of one load; assets/README.md documents them with the ranges below.
inline constexpr std::size_t kMaxContentBytes = 16u << 20;  // all files together
inline constexpr std::size_t kMaxNodes = 8000000;           // parsed lists, maps and values, all files
inline constexpr std::size_t kMaxElements = 8000000;        // elements read (an alias counts each time)
inline constexpr int kMaxDepth = 64;                        // nesting of lists and maps
inline constexpr std::size_t kMaxReadAhead = 64u << 10;     // bytes the parser reads past its last node
inline constexpr std::size_t kMaxMessages = 100;            // faults reported before loading stops
inline constexpr int kMaxFrames = 100000;
inline constexpr std::uint64_t kMaxInstances = 100000;  // one symbol unfolded: itself and all it places

// The range a number of the format must lie in, both ends included.
struct Range {
    double lo, hi;
};
inline constexpr Range kPosition{-1e9, 1e9};          // x, y of a layer or key: parent units
inline constexpr Range kCoordinate{-100000, 100000};  // of drawn geometry: the symbol's units
inline constexpr Range kExtent{0, 100000};            // widths, heights, radii
inline constexpr Range kScale{-1000, 1000};
inline constexpr Range kRotation{-36000, 36000};  // degrees
inline constexpr Range kUnit{0, 1};               // alpha, gradient stop offsets
inline constexpr Range kPoseEntry{-100000, 100000};
inline constexpr Range kMultiplier{-10, 10};  // colour transform
inline constexpr Range kOffset{-255, 255};    // colour transform, channel units
inline constexpr Range kAngle{-360, 360};     // filter light angle, degrees
inline constexpr Range kBlur{0, 255};
inline constexpr Range kDistance{-1000, 1000};
inline constexpr Range kStrength{0, 255};
inline constexpr Range kQuality{0, 15};  // blur passes
inline constexpr Range kStrokeWidth{0, 1000};
inline constexpr Range kTextSize{1, 1000};
inline constexpr Range kFrame{1, kMaxFrames};

class Reader;

template <class T>
using ReadFn = bool (*)(Reader& r, Node value, std::string_view key, T& out);

enum class Need : std::uint8_t {
    Optional,
    Required,
    OneOf,  // exactly one of the table's OneOf rows is given
};

template <class T>
struct Field {
    std::string_view key;
    ReadFn<T> read;
    Need need = Need::Optional;
};

// A walk marks the rows a map gives in one 64-bit word.
inline constexpr std::size_t kMaxTableRows = 64;

// The rows of one kind of map (at most kMaxTableRows, shared rows included), read in row order
// (rows, then shared rows), so that a row may rely on what the rows above it read.
template <class T>
struct Table {
    template <std::size_t N>
    constexpr Table(const char* w, const Field<T> (&own)[N]) : what(w), rows(own) {
        static_assert(N <= kMaxTableRows, "a table holds at most kMaxTableRows rows");
    }
    template <std::size_t N, std::size_t M>
    constexpr Table(const char* w, const Field<T> (&own)[N], const Field<T> (&common)[M])
        : what(w), rows(own), shared(common) {
        static_assert(N + M <= kMaxTableRows,
                      "a table holds at most kMaxTableRows rows, shared rows included");
    }

    const char* what;  // "a layer": names the map in messages
    std::span<const Field<T>> rows;
    std::span<const Field<T>> shared = {};
};

struct SymbolEntry {
    std::unique_ptr<SymbolDef> def;
    bool faulty = false;  // had a fault of its own: its children are not checked further
};

// The state of one load and the readers shared by every concern.
class Reader {
public:
    explicit Reader(ContentLoader::Options o) : options(std::move(o)) {}

    ContentLoader::Options options;
    std::vector<std::string> errors;
    std::vector<SymbolEntry> symbols;
    std::unordered_map<std::string, std::size_t> byName;  // index in symbols
    std::string rootName, rootFile;
    int rootLine = 0;

    std::size_t bytes = 0;              // content bytes taken so far
    std::atomic<std::size_t> nodes{0};  // parsed nodes of all files so far
    std::size_t elements = 0;           // elements read so far
    bool stopped = false;               // a bound was passed: nothing more is read or checked
    bool incomplete = false;            // a file or symbol was dropped whole: names may be missing
    std::string file;                   // the file being read

    // ---- messages: "file:line: what", bytes that are not printable shown escaped
    void failAt(const std::string& inFile, int line, const std::string& what);
    bool fail(Node at, const std::string& what) {
        failAt(file, at.line(), what);
        return false;
    }
    bool spend(Node at, std::size_t count);  // false once the element bound is passed

    template <class T>
    bool walk(Node map, const Table<T>& table, T& out);

    // ---- scalars and colours (content_loader_scalars.cpp)
    bool text(Node v, std::string_view key, std::string& out);
    bool number(Node v, std::string_view key, const Range& range, double& out);
    bool integer(Node v, std::string_view key, const Range& range, int& out);
    bool boolean(Node v, std::string_view key, bool& out);
    bool colour(Node v, std::string_view key, Argb& out);
    bool rect(Node v, std::string_view key, Rect& out);
    bool point(Node v, std::string_view key, Point& out);
    bool numbers(Node v, std::string_view key, std::size_t count, const Range& range, double* out);
    bool list(Node v, const char* expected, std::size_t minimum = 0);  // a sequence, elements spent

    // ---- pictures and sounds
    // The picture file `name` names, under the asset folder: refused (false, one message at `at`)
    // when it is absolute, lies outside the folder once links are followed, or is no regular file.
    // Without an asset folder, name as it is, unchecked.
    bool picturePath(Node at, const std::string& name, std::string& out);
    // The same for a picture named away from any YAML node (the compiled content): false, with why.
    bool pictureFile(const std::string& name, std::string& out, std::string& why) const;
    void checkSound(Node at, const std::string& name);

private:
    bool walkFailed(Node map, const char* what);
};

// ---- rows that read one member of the target
template <class T, auto Member, const Range* R>
bool readNumber(Reader& r, Node v, std::string_view key, T& out) {
    return r.number(v, key, *R, out.*Member);
}
template <class T, auto Member, const Range* R>
bool readInteger(Reader& r, Node v, std::string_view key, T& out) {
    return r.integer(v, key, *R, out.*Member);
}
template <class T, auto Member>
bool readBoolean(Reader& r, Node v, std::string_view key, T& out) {
    return r.boolean(v, key, out.*Member);
}
template <class T, auto Member>
bool readColour(Reader& r, Node v, std::string_view key, T& out) {
    return r.colour(v, key, out.*Member);
}
template <class T, auto Member>
bool readText(Reader& r, Node v, std::string_view key, T& out) {
    return r.text(v, key, out.*Member);
}

// ---- entry points of the concerns
// graphics
bool readShape(Reader& r, Node v, std::string_view key, ShapeDef& out);
bool readSvg(Reader& r, Node v, std::string_view key, SvgDef& out);
bool readImage(Reader& r, Node v, std::string_view key, ImageDef& out);
bool readTextDef(Reader& r, Node v, std::string_view key, TextDef& out);
bool readFilters(Reader& r, Node v, std::string_view key, std::vector<Filter>& out);
bool readColorTransform(Reader& r, Node v, std::string_view key, ColorTransform& out);
// timelines and keys
void readContentFile(Reader& r, Node doc);
// the compiled content (compiled_content.h): its symbols and root into r, every record checked as
// the readers check what they read; false, with why, at the first fault
bool readCompiled(Reader& r, std::string_view file, std::uint64_t sourceDigest, std::string& why);
// the resolve pass: links names, checks the whole, and gives the root (null on a fault)
const SymbolDef* resolveContent(Reader& r);
// a message for each registry entry that used() says no symbol takes
std::vector<std::string> unusedEntries(const BehaviourRegistry& registry,
                                       const std::function<bool(const BehaviourEntry&)>& used);

// ---- the walker
template <class T>
bool Reader::walk(Node map, const Table<T>& table, T& out) {
    if (stopped) return false;
    if (!map.isMap()) return walkFailed(map, table.what);
    if (!spend(map, map.size())) return false;
    const std::size_t own = table.rows.size();
    const std::size_t total = own + table.shared.size();
    auto row = [&](std::size_t i) -> const Field<T>& {
        return i < own ? table.rows[i] : table.shared[i - own];
    };
    auto keyList = [&](Need only, bool all) {
        std::string list;
        for (std::size_t i = 0; i < total; ++i)
            if (all || row(i).need == only) list += (list.empty() ? "" : ", ") + std::string(row(i).key);
        return list;
    };

    Node found[kMaxTableRows];
    static_assert(kMaxTableRows <= 64, "present holds one bit per row");
    std::uint64_t present = 0;
    bool ok = true;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const Node key = map.key(i);
        if (!key.isScalar()) {
            ok = fail(key, std::string("a key of ") + table.what + " must be a name");
            continue;
        }
        const std::string_view name = key.scalar();
        std::size_t index = 0;
        while (index < total && row(index).key != name) ++index;
        if (index == total) {
            ok = fail(key, "unknown key '" + std::string(name) + "' in " + table.what +
                               " (known: " + keyList(Need::Optional, true) + ")");
            continue;
        }
        if (present & (std::uint64_t{1} << index)) {
            ok = fail(key, "key '" + std::string(name) + "' given twice");
            continue;
        }
        present |= std::uint64_t{1} << index;
        found[index] = map.value(i);
    }
    int oneOf = 0, oneOfRows = 0;
    for (std::size_t i = 0; i < total; ++i) {
        if (row(i).need != Need::OneOf) continue;
        ++oneOfRows;
        if (present & (std::uint64_t{1} << i)) ++oneOf;
    }
    if (oneOfRows > 0 && oneOf != 1)
        return fail(map, std::string(table.what) + " holds exactly one of " + keyList(Need::OneOf, false));
    for (std::size_t i = 0; i < total && !stopped; ++i) {
        const Field<T>& f = row(i);
        if (present & (std::uint64_t{1} << i))
            ok = f.read(*this, found[i], f.key, out) && ok;
        else if (f.need == Need::Required)
            ok = fail(map, std::string(table.what) + " needs '" + std::string(f.key) + "'");
    }
    return ok && !stopped;
}

}  // namespace tt::content

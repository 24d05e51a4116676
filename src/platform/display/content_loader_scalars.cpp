// Scalars and colours: the values every table reads, each refused with "file:line: what" when it
// is not what the key needs or lies outside its documented range.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content_loader_reader.h"
#include "files/asset_file.h"

namespace tt::content {

namespace fs = std::filesystem;

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the string counts as malformed, and this test keeps s[i +
    // k] below inside the view.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// The message with every byte that is not printable text shown as \xNN.
std::string printable(std::string_view s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // Control bytes, 0x7F and bytes that begin no well-formed sequence fall through to the
        // escape, one byte at a time. A newline in a symbol's name thus comes out as \x0A and the
        // message stays on one line.
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (std::size_t n = b >= 0x80 ? utf8Length(s, i) : 0) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 15];
        ++i;
    }
    return out;
}

// A value as given, for messages: at most 40 bytes of it.
std::string given(std::string_view s) {
    // The cut is by bytes and may split a character. The stray bytes then fail utf8Length and
    // failAt shows them as \xNN.
    return s.size() <= 40 ? std::string(s) : std::string(s.substr(0, 40)) + "...";
}

std::string shown(double v) {
    // Whole values print without a fraction or exponent, so a bound of 1 reads "1". The limit of
    // 1e15 keeps the cast well inside long long.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    // to_chars gives the shortest text that reads back as the same double, which fits in 32 bytes.
    // It writes no terminator, so the string is built from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string_view withoutPlus(std::string_view s) {
    // std::from_chars accepts no leading plus, so "+5" is read as "5". "+-5", "++5" and a lone "+"
    // keep their plus and are refused by the parse.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// A decimal number, locale-independent. A value too small for a double reads as the nearest
// double (0 or a denormal); one too large reads as infinity, which no range holds.
bool parseNumber(std::string_view text, double& out) {
    const std::string_view s = withoutPlus(text);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // Anything left after the number refuses the whole text, so "12px" is no number. The test
    // comes before the range case because from_chars moves p past the digits even when the value
    // does not fit.
    if (p != end) return false;
    // On this error from_chars leaves out unwritten and does not tell too small from too large.
    // Reading again into a long double, where that type is wider, settles it: 1e-400 fits there
    // and narrows to 0.
    if (ec == std::errc::result_out_of_range) {
        long double wide = 0;
        auto [q, ec2] = std::from_chars(s.data(), end, wide);
        out = ec2 == std::errc() && q == end ? static_cast<double>(wide) : HUGE_VAL;
        // The fallback HUGE_VAL is positive, so "-1e5000" gets its sign back here. A second read
        // that succeeded has the sign already and is not above 0.
        if (s[0] == '-' && out > 0) out = -out;
        return true;
    }
    return ec == std::errc() && std::isfinite(out);  // "inf" and "nan" are words, not numbers
}

}  // namespace

void Reader::failAt(const std::string& inFile, int line, const std::string& what) {
    // The list holds at most kMaxMessages faults and one closing line. Once that line is in, the
    // size exceeds the limit and later faults are dropped here.
    if (errors.size() > kMaxMessages) return;
    if (errors.size() == kMaxMessages) {
        errors.push_back(printable(inFile) + ":" + std::to_string(line) + ": more than " +
                         std::to_string(kMaxMessages) + " faults; the rest are not reported");
        // Loops that test stopped end early, spend refuses further reading, and resolveContent
        // returns null at once.
        stopped = true;
        return;
    }
    // The file name is escaped along with the message, since both may carry odd bytes.
    errors.push_back(printable(inFile + ":" + std::to_string(line) + ": " + what));
}

bool Reader::spend(Node at, std::size_t count) {
    if (stopped) return false;
    // The count is charged before the caller loops over the elements, so oversized content is
    // refused before it is copied. Nested lists are charged when they are read themselves.
    elements += count;
    // Without aliases every element read is a node parsed; an alias reads its node again.
    const std::size_t parsed = nodes.load();
    // Two limits hold: a fixed total, and a ratio to the nodes parsed. With 100 nodes parsed, 2 *
    // 100 + 10000 = 10200 elements may be read. The constant leaves small files room for honest
    // aliases.
    if (elements <= kMaxElements && elements <= 2 * parsed + 10000) return true;
    if (elements > kMaxElements)
        fail(at, "the content is too large (more than " + std::to_string(kMaxElements) + " elements)");
    else
        fail(at, "aliases repeat more than the content holds (" + std::to_string(elements) +
                     " elements read from " + std::to_string(parsed) + " parsed)");
    stopped = true;
    return false;
}

bool Reader::walkFailed(Node map, const char* what) {
    return fail(map, std::string("expected a map for ") + what);
}

bool Reader::list(Node v, const char* expected, std::size_t minimum) {
    // A list that is too short gets the same message as a value that is no list, and neither is
    // charged to spend.
    if (!v.isSequence() || v.size() < minimum) return fail(v, std::string("expected ") + expected);
    return spend(v, v.size());
}

bool Reader::text(Node v, std::string_view key, std::string& out) {
    if (!v.isScalar()) return fail(v, "expected text for " + std::string(key));
    const std::string_view s = v.scalar();
    // out is assigned only after both checks, so a refused value leaves it as it was.
    if (s.find('\0') != std::string_view::npos) return fail(v, std::string(key) + " holds a NUL byte");
    out.assign(s);
    return true;
}

bool Reader::number(Node v, std::string_view key, const Range& range, double& out) {
    double d = 0;
    if (!v.isScalar() || !parseNumber(v.scalar(), d))
        return fail(v, "expected a number for " + std::string(key));
    // The test is written as "not inside", so a NaN would fail it too. An infinity from
    // parseNumber fails here against finite bounds, and an overlong number gets the range message
    // instead of "expected a number".
    if (!(d >= range.lo && d <= range.hi))
        return fail(v, std::string(key) + " must lie in " + shown(range.lo) + ".." + shown(range.hi) +
                           ", not " + given(v.scalar()));
    out = d;
    return true;
}

bool Reader::integer(Node v, std::string_view key, const Range& range, int& out) {
    long long n = 0;
    bool whole = false, inLong = true;
    if (v.isScalar()) {
        const std::string_view s = withoutPlus(v.scalar());
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // A number too long for long long still counts as whole, so it gets the range message.
        // "3.5" stops at the dot and is not whole.
        whole = !s.empty() && p == s.data() + s.size() && ec != std::errc::invalid_argument;
        inLong = ec == std::errc();
    }
    if (!whole) return fail(v, "expected a whole number for " + std::string(key));
    // inLong must be tested as well as n: from_chars leaves n at 0 on overflow, and 0 may lie in
    // the range.
    if (!inLong || n < range.lo || n > range.hi)
        return fail(v, std::string(key) + " must lie in " + shown(range.lo) + ".." + shown(range.hi) +
                           ", not " + given(v.scalar()));
    // The cast keeps the value only if the range's bounds fit an int, which each Range passed here
    // must ensure.
    out = static_cast<int>(n);
    return true;
}

bool Reader::boolean(Node v, std::string_view key, bool& out) {
    const std::string_view s = v.scalar();
    // Three spellings of each word are taken; others such as "yes", "on" or "tRUE" are refused.
    if (s == "true" || s == "True" || s == "TRUE") return out = true, true;
    if (s == "false" || s == "False" || s == "FALSE") return out = false, true;
    return fail(v, "expected true or false for " + std::string(key));
}

bool Reader::colour(Node v, std::string_view key, Argb& out) {
    const std::string_view s = v.scalar();
    // The size is tested first, so s[0] and begin() + 1 exist.
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     std::all_of(s.begin() + 1, s.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (hex) {
        // The digits are checked already, so strtoul reads all of them, and eight hex digits fit
        // 32 bits.
        const auto rgb = static_cast<Argb>(std::strtoul(std::string(s.substr(1)).c_str(), nullptr, 16));
        // Six digits give an opaque colour: "#FF8000" becomes 0xFFFF8000. Eight carry their own
        // alpha: "#80FF8000" stays 0x80FF8000.
        out = s.size() == 7 ? (0xFF000000u | rgb) : rgb;
        return true;
    }
    const char* hint = v.isNull() ? " (quote it: an unquoted # starts a comment)" : "";
    return fail(v, "expected a colour \"#RRGGBB\" or \"#AARRGGBB\" for " + std::string(key) + hint);
}

// out must have room for count values. When an element is refused, those before it are already
// written, so a caller should read into a local and copy on success, as readPose does.
bool Reader::numbers(Node v, std::string_view key, std::size_t count, const Range& range, double* out) {
    if (!v.isSequence() || v.size() != count)
        return fail(v, "expected " + std::to_string(count) + " numbers for " + std::string(key));
    for (std::size_t i = 0; i < count; ++i)
        if (!number(v.element(i), key, range, out[i])) return false;
    return true;
}

bool Reader::rect(Node v, std::string_view key, Rect& out) {
    if (!v.isSequence() || v.size() != 4)
        return fail(v, "expected 4 numbers [x, y, w, h] for " + std::string(key));
    const std::string k(key);
    // The chain stops at the first bad part, so a rectangle gives one message, and parts before it
    // are already stored in out.
    return number(v.element(0), "the x of " + k, kCoordinate, out.x) &&
           number(v.element(1), "the y of " + k, kCoordinate, out.y) &&
           number(v.element(2), "the width of " + k, kExtent, out.width) &&
           number(v.element(3), "the height of " + k, kExtent, out.height);
}

bool Reader::point(Node v, std::string_view key, Point& out) {
    if (!v.isSequence() || v.size() != 2) return fail(v, "expected 2 numbers [x, y] for " + std::string(key));
    const std::string k(key);
    return number(v.element(0), "the x of " + k, kCoordinate, out.x) &&
           number(v.element(1), "the y of " + k, kCoordinate, out.y);
}

bool Reader::picturePath(Node at, const std::string& name, std::string& out) {
    std::string why;
    return pictureFile(name, out, why) || fail(at, why);
}

bool Reader::pictureFile(const std::string& name, std::string& out, std::string& why) const {
    // Without an asset folder the name is passed on as given, and neither its place nor its
    // existence is checked.
    if (options.assetDir.empty()) {
        out = name;
        return true;
    }
    // Joining a folder with an absolute path drops the folder, so such a name has to be refused
    // before the join.
    if (fs::path(name).is_absolute()) {
        why = "a picture's path is relative to the asset folder, not '" + name + "'";
        return false;
    }
    // Normalising turns "a/../b.png" into "b.png", but "../b.png" may still climb out of the
    // folder, so resolveInside is asked next. out is written before the checks and means nothing
    // when false is returned.
    out = (fs::path(options.assetDir) / name).lexically_normal().string();
    std::string fault;
    if (!files::resolveInside(options.assetDir, out, fault)) {
        why = "the picture '" + name + "' lies outside the asset folder";
        return false;
    }
    if (!files::isRegularFile(out, fault)) {
        // The choice of message depends on the exact words isRegularFile puts in fault. If they
        // change there, a missing file falls to the second form.
        why =
            fault == "no such file" ? "picture file not found: " + out : "picture '" + name + "' is " + fault;
        return false;
    }
    return true;
}

void Reader::checkSound(Node at, const std::string& name) {
    // Without a soundExists callback names go unchecked. Nothing is returned, so callers report an
    // unknown sound and still keep its name.
    if (options.soundExists && !options.soundExists(name)) fail(at, "unknown sound '" + name + "'");
}

}  // namespace tt::content

/*
 * Builds JSON values held in a variant and turns them into text. set(), push() and merge() change
 * a value in place and return it, so that calls can be chained. dump() starts write(), which calls
 * itself for nested arrays and objects and appends everything to one string, leaving strings and
 * numbers to two helpers.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

namespace tt {

Json& Json::set(const std::string& key, Json value) {
    // A value of another kind is discarded for an empty object, so set() also works on a null
    // value.
    if (!std::holds_alternative<Object>(m_value)) m_value = Object{};
    auto& o = std::get<Object>(m_value);
    // A replaced member keeps its place: setting a, b and then a again still writes a before b.
    for (auto& [k, v] : o) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    o.emplace_back(key, std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    if (!std::holds_alternative<Array>(m_value)) m_value = Array{};
    std::get<Array>(m_value).push_back(std::move(value));
    return *this;
}

Json& Json::merge(const Json& other) {
    // If other is not an object, nothing changes.
    if (auto* o = std::get_if<Object>(&other.m_value))
        for (const auto& [k, v] : *o) set(k, v);
    return *this;
}

std::string Json::dump() const {
    std::string out;
    write(out);
    return out;
}

namespace {

// Length of the well-formed UTF-8 character at s[i] (overlong forms, surrogates and code points
// past U+10FFFF are not), or 0.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else
        return 0;
    // The length test comes first, so no byte past the end is read. The narrowed range rejects
    // overlong forms: E0 80 80 fails because 0x80 is below 0xA0.
    if (i + n > s.size() || at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// JSON text is UTF-8: a byte that does not belong to a well-formed character is written as U+FFFD.
void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (const std::size_t n = utf8Length(s, i)) {
                out.append(s, i, n);
                // The loop's own ++i makes the last step past the character.
                i += n - 1;
            } else {
                out += "\\ufffd";
            }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double d) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Whole numbers are written with all their digits, where %.10g would turn 12345678901 into
    // 1.23456789e+10. The limit also keeps the cast within the range of long long.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        out += std::to_string(static_cast<long long>(d));
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    out += buf;
}

}  // namespace

void Json::write(std::string& out) const {
    if (std::holds_alternative<std::monostate>(m_value)) {
        out += "null";
    } else if (auto* b = std::get_if<bool>(&m_value)) {
        out += *b ? "true" : "false";
    } else if (auto* d = std::get_if<double>(&m_value)) {
        writeNumber(out, *d);
    } else if (auto* s = std::get_if<std::string>(&m_value)) {
        writeString(out, *s);
    } else if (auto* a = std::get_if<Array>(&m_value)) {
        out += '[';
        for (std::size_t i = 0; i < a->size(); ++i) {
            if (i) out += ',';
            (*a)[i].write(out);
        }
        out += ']';
    } else {
        const auto& o = std::get<Object>(m_value);
        out += '{';
        for (std::size_t i = 0; i < o.size(); ++i) {
            if (i) out += ',';
            writeString(out, o[i].first);
            out += ':';
            o[i].second.write(out);
        }
        out += '}';
    }
}

}  // namespace tt

/*
 * Turns note text into score notes in one pass: parse cuts the text at whitespace and hands each
 * token to step, which reads it with parseBeats and parseNoteName and appends notes to the
 * caller's vector. The cursor carries the timing from token to token and parse does not reset it,
 * so a second call goes on from the beat where the first ended. The first bad token ends the pass
 * with its byte offset stored, and notes appended before it stay in the vector.
 */
#include "platform/sound/note_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace tt {

namespace {

// The whole text must be one finite number: from_chars stopping early, as on "2x", is a failure,
// and "inf" or "nan", which it accepts, are turned away by isfinite.
std::optional<double> parseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Only the first slash splits, so "1/2/4" fails when "2/4" is read as the denominator.
std::optional<double> parseBeats(std::string_view s) {
    auto slash = s.find('/');
    if (slash == std::string_view::npos) return parseNumber(s);
    auto num = parseNumber(s.substr(0, slash));
    auto den = parseNumber(s.substr(slash + 1));
    if (!num || !den || *den == 0) return std::nullopt;
    return *num / *den;
}

// c4 = 60; sharps '#', flats 'b'; octave -1..9
std::optional<int> parseNoteName(std::string_view s) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return std::nullopt;
    int key = kSemitone[s[0] - 'a'];
    std::size_t i = 1;
    if (s[i] == '#') {
        ++key;
        ++i;
    } else if (s[i] == 'b' && i + 1 < s.size()) {
        --key;
        ++i;
    }
    auto octave = parseNumber(s.substr(i));
    if (!octave || *octave != std::floor(*octave) || *octave < -1 || *octave > 9) return std::nullopt;
    // "bb3" gives 11 - 1 + 12 * 4 = 58 and "b3" gives 59. "cb-1" comes out as -1: the MIDI range
    // is checked in step, after transposing.
    return key + 12 * (static_cast<int>(*octave) + 1);
}

}  // namespace

std::optional<double> NoteParser::beats(std::string_view text) { return parseBeats(text); }

bool NoteParser::fail(std::string_view token, std::size_t offset, std::string message) {
    m_error = {offset, std::string(token), std::move(message)};
    return false;
}

bool NoteParser::parse(std::string_view text, std::vector<Score::Note>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t begin = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > begin && !step(text.substr(begin, i - begin), begin, out)) return false;
    }
    return true;
}

bool NoteParser::step(std::string_view token, std::size_t offset, std::vector<Score::Note>& out) {
    if (token == "|") return true;
    if (token[0] == '@') {
        auto beat = parseBeats(token.substr(1));
        if (!beat || *beat < 0) return fail(token, offset, "bad start beat");
        // Set rather than added to, so it may also move back and lay steps over earlier ones.
        m_cursor = *beat;
        return true;
    }

    std::string_view pitches = token;
    double length = m_options.length;
    int velocity = m_options.velocity;
    if (auto colon = token.find(':'); colon != std::string_view::npos) {
        pitches = token.substr(0, colon);
        std::string_view rest = token.substr(colon + 1);
        std::string_view lengthText = rest;
        if (auto colon2 = rest.find(':'); colon2 != std::string_view::npos) {
            lengthText = rest.substr(0, colon2);
            auto v = parseNumber(rest.substr(colon2 + 1));
            if (!v || *v != std::floor(*v) || *v < 1 || *v > 127)
                return fail(token, offset, "velocity must be a whole number 1..127");
            velocity = static_cast<int>(*v);
        }
        auto l = parseBeats(lengthText);
        if (!l || *l <= 0 || *l > 1000) return fail(token, offset, "bad length");
        length = *l;
    }

    if (pitches != "r") {
        std::size_t p = 0;
        // With <=, a trailing '+' as in "c4+" still yields an empty last name, which parseNoteName
        // and parseNumber both refuse.
        while (p <= pitches.size()) {
            std::size_t plus = pitches.find('+', p);
            if (plus == std::string_view::npos) plus = pitches.size();
            std::string_view name = pitches.substr(p, plus - p);
            std::optional<int> key;
            if (m_options.drums) key = Instrument::drumKey(name);
            bool named = key.has_value();
            if (!key) key = parseNoteName(name);
            if (!key) {
                auto n = parseNumber(name);
                // A number far outside the MIDI range stays outside it, without overflowing an int.
                if (n && *n == std::floor(*n)) key = static_cast<int>(std::clamp(*n, -1000.0, 1000.0));
            }
            if (!key) return fail(token, offset, "unknown pitch '" + std::string(name) + "'");
            if (!m_options.drums && !named) *key += m_options.transpose;
            if (*key < 0 || *key > 127) return fail(token, offset, "pitch out of the MIDI range");
            // With gate 0.9, c4:2 sounds for 1.8 beats while the cursor moves on by 2. It moves
            // only after the loop, so the notes of a chord share one start.
            out.push_back({*key, m_options.start + m_cursor, length * m_options.gate, velocity, length});
            p = plus + 1;
        }
    }
    m_cursor += length;
    return true;
}

}  // namespace tt

/*
 * Turns instrument and drum names into bank, program and key numbers by searching two small tables
 * from the top. Unknown names give an empty result rather than a default.
 */
#include "platform/sound/instrument.h"

#include <array>
#include <charconv>
#include <utility>

namespace tt {

namespace {

// Several names may share a program. The array size must match the rows: a larger one would add
// nameless entries for program 0.
constexpr std::array<std::pair<std::string_view, int>, 44> kPrograms{{
    {"piano", 0},          {"bright_piano", 1}, {"electric_piano", 4}, {"harpsichord", 6},
    {"celesta", 8},        {"glockenspiel", 9}, {"music_box", 10},     {"vibraphone", 11},
    {"marimba", 12},       {"xylophone", 13},   {"bells", 14},         {"tubular_bells", 14},
    {"drawbar_organ", 16}, {"organ", 19},       {"church_organ", 19},  {"reed_organ", 20},
    {"accordion", 21},     {"harmonica", 22},   {"guitar", 24},        {"nylon_guitar", 24},
    {"steel_guitar", 25},  {"jazz_guitar", 26}, {"eguitar", 27},       {"clean_guitar", 27},
    {"acoustic_bass", 32}, {"bass", 33},        {"violin", 40},        {"cello", 42},
    {"pizzicato", 45},     {"harp", 46},        {"timpani", 47},       {"strings", 48},
    {"choir", 52},         {"trumpet", 56},     {"trombone", 57},      {"tuba", 58},
    {"french_horn", 60},   {"brass", 61},       {"clarinet", 71},      {"flute", 73},
    {"recorder", 74},      {"pan_flute", 75},   {"kalimba", 108},      {"steel_drums", 114},
}};

// Order matters where keys repeat, since drumName() returns the first match: 36 gives "bass", not
// "kick".
constexpr std::array<std::pair<std::string_view, int>, 20> kDrumKeys{{
    {"bass", 36},       {"kick", 36},     {"rim", 37},     {"snare", 38},     {"clap", 39},
    {"tom_floor", 41},  {"hat", 42},      {"tom_low", 45}, {"hat_pedal", 44}, {"hat_open", 46},
    {"tom_mid", 47},    {"tom_high", 50}, {"cymbal", 49},  {"crash", 49},     {"ride", 51},
    {"tambourine", 54}, {"cowbell", 56},  {"shaker", 70},  {"triangle", 81},  {"woodblock", 76},
}};

// The whole text must be a number: "12x" stops early at the x and is refused, as is empty text.
std::optional<int> number(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Instrument> Instrument::byName(std::string_view name) {
    if (name == "drums") return Instrument{128, 0};
    for (const auto& [n, p] : kPrograms)
        if (n == name) return Instrument{0, p};
    // Names are tried first, then plain numbers. The range is checked here because number() also
    // accepts "-1" and "128".
    if (auto p = number(name); p && *p >= 0 && *p <= 127) return Instrument{0, *p};
    return std::nullopt;
}

std::optional<int> Instrument::drumKey(std::string_view name) {
    for (const auto& [n, k] : kDrumKeys)
        if (n == name) return k;
    return std::nullopt;
}

std::string_view Instrument::drumName(int key) {
    for (const auto& [n, k] : kDrumKeys)
        if (k == key) return n;
    return {};
}

}  // namespace tt

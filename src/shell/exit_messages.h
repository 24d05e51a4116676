#pragma once

#include <cstdint>
#include <string>

namespace tt {

// The exit panel's status line and the text its promo slots show before their links arrive.
namespace exit_messages {
inline constexpr const char* Prompt = "Click the arrow button to load an image.";
inline constexpr const char* LoadError =
    "There has been an error loading the image. The server may be busy. Refresh the page and try again.";
inline constexpr const char* LoadingStarts = "Loading starts...";
inline constexpr const char* PlacedLink = "More apps";
}  // namespace exit_messages

enum class ExitText { Prompt, LoadError, LoadingStarts, PlacedLink };

// A text of the panel in a language (1 Arabic, 2 English, 3 French; any other: English, as the
// constants above say it).
std::string exitText(ExitText text, int language);

// "Loading: N KB of M KB." with both byte counts divided by 1024 and rounded down; an unknown
// (negative) count reads as 0. In Arabic and French in their words, Arabic with Arabic-Indic
// digits.
std::string loadingMessage(std::int64_t loaded, std::int64_t total, int language = 2);

// The digits 0-9 of a text as Arabic-Indic digits (U+0660 ... U+0669), the rest as it is.
std::string arabicIndicDigits(const std::string& text);

}  // namespace tt

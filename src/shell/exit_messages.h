#pragma once

#include <cstdint>
#include <string>

namespace tt {

// The exit panel's status line.
namespace exit_messages {
inline constexpr const char* Prompt = "Click the arrow button to load an image.";
inline constexpr const char* LoadError =
    "There has been an error loading the image. The server may be busy. Refresh the page and try again.";
inline constexpr const char* LoadingStarts = "Loading starts...";
}  // namespace exit_messages

// "Loading: N KB of M KB." with both byte counts divided by 1024 and rounded down; an unknown
// (negative) count reads as 0.
std::string loadingMessage(std::int64_t loaded, std::int64_t total);

}  // namespace tt

#include "shell/exit_messages.h"

namespace tt {

std::string loadingMessage(std::int64_t loaded, std::int64_t total) {
    const auto kb = [](std::int64_t bytes) { return std::to_string(bytes > 0 ? bytes / 1024 : 0); };
    return "Loading: " + kb(loaded) + " KB of " + kb(total) + " KB.";
}

}  // namespace tt

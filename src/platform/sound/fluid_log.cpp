#include "platform/sound/fluid_log.h"

#include <fluidsynth.h>

#include <mutex>
#include <utility>

namespace tt {

namespace {

constexpr std::size_t kMaxKept = 32;

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& kept() {
    static std::vector<std::string> v;
    return v;
}

void collect(int level, const char* message, void*) {
    std::lock_guard guard(lock());
    if (kept().size() < kMaxKept)
        kept().push_back(std::string(level <= FLUID_ERR ? "synth error: " : "synth warning: ") +
                         (message ? message : ""));
}

}  // namespace

void FluidLog::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, collect, nullptr);
        fluid_set_log_function(FLUID_ERR, collect, nullptr);
        fluid_set_log_function(FLUID_WARN, collect, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

std::vector<std::string> FluidLog::take() {
    // Never waits: if another thread is adding a message just now, it is taken next time.
    std::unique_lock guard(lock(), std::try_to_lock);
    if (!guard.owns_lock()) return {};
    return std::exchange(kept(), {});
}

}  // namespace tt

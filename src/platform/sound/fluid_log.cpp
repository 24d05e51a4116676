#include "platform/sound/fluid_log.h"

#include <fluidsynth.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace tt {

namespace {

// Writers claim a slot by moving `claimed` on, write it and mark it ready; the one reader takes
// ready slots in order and frees them by moving `taken` on.
struct Slot {
    std::atomic<bool> ready{false};
    char text[FluidLog::kLength];
};

struct Ring {
    std::array<Slot, FluidLog::kSlots> slots;
    std::atomic<unsigned> claimed{0};
    std::atomic<unsigned> taken{0};
    std::atomic<unsigned> lost{0};
};

Ring& ring() {
    static Ring r;
    return r;
}

void collect(int level, const char* message, void*) {
    Ring& r = ring();
    unsigned at = r.claimed.load(std::memory_order_relaxed);
    do {
        if (at - r.taken.load(std::memory_order_acquire) >= FluidLog::kSlots) {
            r.lost.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    } while (!r.claimed.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel));
    Slot& slot = r.slots[at % FluidLog::kSlots];
    std::snprintf(slot.text, sizeof slot.text, "%s%s",
                  level <= FLUID_ERR ? "synth error: " : "synth warning: ", message ? message : "");
    slot.ready.store(true, std::memory_order_release);
}

}  // namespace

void FluidLog::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        ring();
        fluid_set_log_function(FLUID_PANIC, collect, nullptr);
        fluid_set_log_function(FLUID_ERR, collect, nullptr);
        fluid_set_log_function(FLUID_WARN, collect, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

std::vector<std::string> FluidLog::take() {
    // A slot claimed but still being written stops the reading there; it is taken next time.
    Ring& r = ring();
    std::vector<std::string> out;
    for (;;) {
        const unsigned at = r.taken.load(std::memory_order_relaxed);
        if (at == r.claimed.load(std::memory_order_acquire)) break;
        Slot& slot = r.slots[at % kSlots];
        if (!slot.ready.load(std::memory_order_acquire)) break;
        out.emplace_back(slot.text);
        slot.ready.store(false, std::memory_order_relaxed);
        r.taken.store(at + 1, std::memory_order_release);
    }
    if (const unsigned lost = r.lost.exchange(0); lost)
        out.push_back("synth: " + std::to_string(lost) + " more messages were not kept");
    return out;
}

}  // namespace tt

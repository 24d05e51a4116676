// The synthesizer library's messages reach the app's log from any thread, in order per thread,
// none lost while there is room and the overflow counted, without a lock on the writing side.
#include "platform/sound/fluid_log.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace tt {
namespace {

TEST(FluidLog, MessagesFromManyThreadsAreKeptUpToTheSlotsAndTheRestCounted) {
    FluidLog::install();
    FluidLog::take();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 12; ++i) fluid_log(FLUID_WARN, "writer %d message %d", t, i);
        });
    for (auto& w : writers) w.join();
    const auto lines = FluidLog::take();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(FluidLog::kSlots) + 1);
    EXPECT_EQ(lines.back(),
              "synth: " + std::to_string(48 - FluidLog::kSlots) + " more messages were not kept");
    for (int t = 0; t < 4; ++t) {  // each writer's own messages in the order it wrote them
        int last = -1;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string prefix = "synth warning: writer " + std::to_string(t) + " message ";
            if (lines[i].rfind(prefix, 0) != 0) continue;
            const int n = std::stoi(lines[i].substr(prefix.size()));
            EXPECT_GT(n, last) << lines[i];
            last = n;
        }
    }
    // Room again once taken; a long message is cut to the slot, an error says so.
    fluid_log(FLUID_ERR, "%s", std::string(1000, 'x').c_str());
    const auto again = FluidLog::take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].rfind("synth error: xxx", 0), 0u);
    EXPECT_EQ(again[0].size(), static_cast<std::size_t>(FluidLog::kLength - 1));
}

}  // namespace
}  // namespace tt

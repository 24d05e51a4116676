/*
 * Checks the queue first on one thread, at its full and empty limits, then with a producer and a
 * consumer thread running against each other.
 */
#include "platform/sound/spsc_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace tt {
namespace {

TEST(SpscQueue, FullAndEmptyAnswerAtOnce) {
    SpscQueue<int, 4> q;
    int v = 0;
    EXPECT_FALSE(q.pop(v));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.push(i));
    // All four slots hold items, so it is the fifth push that is refused, and the pops below show
    // that 99 left no trace.
    EXPECT_FALSE(q.push(99));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.pop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(q.pop(v));
    EXPECT_TRUE(q.push(5));  // wraps around
    ASSERT_TRUE(q.pop(v));
    EXPECT_EQ(v, 5);
}

// Items cross between two threads whole and in order, whatever the two sides' speeds.
TEST(SpscQueue, KeepsOrderAcrossThreads) {
    SpscQueue<std::uint64_t, 64> q;
    constexpr std::uint64_t kCount = 200000;
    std::uint64_t received = 0;
    bool ordered = true;
    std::thread consumer([&] {
        std::uint64_t v = 0;
        while (received < kCount) {
            if (q.pop(v)) {
                // The numbers sent count up from 0, so the count received is also the next value
                // expected; one mismatch leaves ordered false for good.
                ordered = ordered && v == received;
                ++received;
            } else if (received % 1000 == 0) {
                std::this_thread::yield();
            }
        }
    });
    std::uint64_t refused = 0;
    // i advances only on a successful push, so a refused number is offered again.
    for (std::uint64_t i = 0; i < kCount;)
        if (q.push(i))
            ++i;
        else
            ++refused;
    // The join must precede the checks: received and ordered are plain variables that the consumer
    // writes.
    consumer.join();
    EXPECT_EQ(received, kCount);
    EXPECT_TRUE(ordered);
    SUCCEED() << refused << " pushes found the queue full";
}

}  // namespace
}  // namespace tt

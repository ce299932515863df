#include "XPClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(XPClockTest, CountsMillisecondsWithoutGoingBack)
{
    const std::uint64_t start = getMillisecondClock();
    std::uint64_t previous = start;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t now = getMillisecondClock();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // The span our clock measures lies inside the span the standard clock
    // measures around it, however long the machine keeps this thread
    // waiting: milliseconds, neither a finer nor a coarser unit.
    const auto outerStart = std::chrono::steady_clock::now();
    const std::uint64_t innerStart = getMillisecondClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const std::uint64_t inner = getMillisecondClock() - innerStart;
    const auto outer = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - outerStart);
    EXPECT_GE(inner, 60u);
    EXPECT_LE(inner, static_cast<std::uint64_t>(outer.count()) + 2); // two roundings
}

} // namespace

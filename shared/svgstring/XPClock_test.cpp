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
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const std::uint64_t elapsed = getMillisecondClock() - start;
    EXPECT_GE(elapsed, 60u);
    EXPECT_LT(elapsed, 5000u) << "milliseconds, not a finer unit";
}

} // namespace

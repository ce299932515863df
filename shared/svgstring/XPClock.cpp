#include "XPClock.h"

#include <ctime>

std::uint64_t getMillisecondClock()
{
    // The monotonic clock rather than the C library's tick counter: the
    // latter is only 32 bits wide on some systems and jumps backwards when
    // it passes 2^31 ticks.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

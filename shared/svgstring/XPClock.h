// The engine's millisecond clock, for timers and frame pacing.
#ifndef XP_CLOCK_H
#define XP_CLOCK_H

#include <cstdint>

// Milliseconds from an arbitrary origin; never goes backwards and never
// wraps, so callers may subtract and compare against due times freely.
std::uint64_t getMillisecondClock();

#endif // XP_CLOCK_H

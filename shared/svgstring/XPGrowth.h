// How the engine's hand-grown arrays get bigger when they fill up. Most
// hold a few entries, so the first array has four slots; after that each
// growth adds half the capacity, because input can make one array very
// long and growing in fixed steps would copy it quadratically often.
#ifndef XP_GROWTH_H
#define XP_GROWTH_H

#include <cstdint>

// capacity + max(4, capacity / 2); 0 when that would pass `limit`.
inline uint32_t XPGrownCapacity(uint32_t capacity, uint32_t limit = UINT32_MAX)
{
    const uint32_t step = capacity / 2 > 4 ? capacity / 2 : 4;
    if (capacity > limit || limit - capacity < step)
        return 0;
    return capacity + step;
}

#endif // XP_GROWTH_H

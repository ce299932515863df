// Device coordinates as the drawing document's input passes them on: the
// host's are ints, while origins and scroll steps are 16-bit and saturate
// at the type's ends rather than wrap.
#ifndef SVG_DEVICE_STEPS_H
#define SVG_DEVICE_STEPS_H

#include <algorithm>
#include <cstdint>

inline short SVGSaturateToShort(int64_t value)
{
    return static_cast<short>(std::max<int64_t>(INT16_MIN, std::min<int64_t>(INT16_MAX, value)));
}

// NaN gives the lower end.
inline short SVGSaturateToShort(double value)
{
    if (!(value > INT16_MIN))
        return INT16_MIN;
    return value < INT16_MAX ? static_cast<short>(value) : static_cast<short>(INT16_MAX);
}

#endif // SVG_DEVICE_STEPS_H

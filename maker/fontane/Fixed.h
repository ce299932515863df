// 16.16 fixed point, the font engine's number format. Values beyond its
// range saturate instead of wrapping; what is not a number becomes 0.
#ifndef FONTANE_FIXED_H
#define FONTANE_FIXED_H

#include <cmath>
#include <cstdint>

namespace fontane {

inline int32_t toFixed(double value)
{
    const double scaled = std::round(value * 65536.0);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

inline double fromFixed(int32_t value)
{
    return value / 65536.0;
}

} // namespace fontane

#endif // FONTANE_FIXED_H

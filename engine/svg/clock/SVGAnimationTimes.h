// Arithmetic on animation times: signed 32-bit millisecond counts in which
// INT_MAX stands for a time that is unresolved, indefinite or never
// reached. Sums involving INT_MAX stay INT_MAX, and every result is kept
// inside the 32-bit range instead of wrapping, so that a far seek or a huge
// offset cannot turn a future instant into a past one.
#ifndef SVG_ANIMATION_TIMES_H
#define SVG_ANIMATION_TIMES_H

#include <cstdint>

const long kSVGTimeIndefinite = 2147483647;
const long kSVGTimeMinimum = -2147483647L - 1;

// The value held inside the 32-bit range.
inline long SVGTimeClamp(int64_t value)
{
    if (value > kSVGTimeIndefinite)
        return kSVGTimeIndefinite;
    if (value < kSVGTimeMinimum)
        return kSVGTimeMinimum;
    return static_cast<long>(value);
}

// a + b; INT_MAX when either is INT_MAX.
inline long SVGTimeSum(long a, long b)
{
    if (a == kSVGTimeIndefinite || b == kSVGTimeIndefinite)
        return kSVGTimeIndefinite;
    return SVGTimeClamp(int64_t(a) + int64_t(b));
}

// a - b, held in range; INT_MAX stays INT_MAX.
inline long SVGTimeDifference(long a, long b)
{
    if (a == kSVGTimeIndefinite)
        return kSVGTimeIndefinite;
    return SVGTimeClamp(int64_t(a) - int64_t(b));
}

#endif // SVG_ANIMATION_TIMES_H

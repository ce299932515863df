// Arithmetic on byte values (0 to 255 standing for 0 to 1).
#ifndef ZYG_BYTE_MATH_H
#define ZYG_BYTE_MATH_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zyg {

// value / 255, rounded, for value up to 255 x 255.
inline uint32_t div255(uint32_t value)
{
    value += 128;
    return (value + (value >> 8)) >> 8;
}

#if defined(__SSE2__)
// div255 of eight 16-bit values, each up to 255 x 255.
inline __m128i div255x8(__m128i value)
{
    value = _mm_add_epi16(value, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(value, _mm_srli_epi16(value, 8)), 8);
}
#endif

// A value from 0 to 1 (clamped; NaN gives 0) as a byte, rounded as lround
// rounds: a float of 0 to 255 plus a half is exact as a double, so
// truncating it rounds halves up without lround's call.
inline uint8_t toByte(float value)
{
    const float scaled = (std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f)) * 255.0f;
    return static_cast<uint8_t>(double(scaled) + 0.5);
}

} // namespace zyg

#endif // ZYG_BYTE_MATH_H

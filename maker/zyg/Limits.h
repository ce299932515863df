// Sizes libZyg keeps inline in its objects.
#ifndef ZYG_LIMITS_H
#define ZYG_LIMITS_H

#include <cstdint>

namespace zyg {

// The most components a colour can have: CMYK with alpha.
constexpr uint32_t kMaxComponents = 5;
// The most inputs and outputs of a function.
constexpr uint32_t kMaxFunctionDimensions = 8;

} // namespace zyg

#endif // ZYG_LIMITS_H

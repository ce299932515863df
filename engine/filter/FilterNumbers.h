// The one way filter code turns a computed number into a pixel count or
// coordinate: sizes, regions and widenings come from user lengths and
// matrices that may be huge, infinite or NaN, and a conversion that
// overflowed would be undefined behaviour and a wild buffer size.
#ifndef FILTER_NUMBERS_H
#define FILTER_NUMBERS_H

#include <cstdint>

// The value truncated toward zero and limited to the 32-bit range; NaN
// gives 0.
int32_t saturatedInt32(long double value);

#endif // FILTER_NUMBERS_H

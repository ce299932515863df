// Interpolated samples of pixels repeated without end, added along a device
// row as PixelSampler::addRow adds them, with the same sums to the bit: a
// pattern turned on the device averages several such samples a pixel, and
// stepping from one to the next is far cheaper than finding each alone.
#ifndef ZYG_REPEATED_SMOOTH_ROWS_H
#define ZYG_REPEATED_SMOOTH_ROWS_H

#include "Spans.h"

#include <cstddef>
#include <cstdint>

namespace zyg {

// Pixels in span order, rowBytes apart, every row readable in place.
struct SpanGrid {
    const uint8_t* pixels = nullptr;
    size_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Adds to four sums a pixel (alpha, then red, green and blue times alpha)
// the samples between the four pixels around (u, v), (u + du, v + dv) and
// so on for count device pixels, the grid's columns and rows wrapping at
// its edges. False, adding nothing, for an order whose four bytes are not
// four different places.
bool addRepeatedSmoothRow(const SpanGrid& grid, const ChannelOrder& order, double u, double v, double du, double dv,
                          int32_t count, float* sums);

} // namespace zyg

#endif // ZYG_REPEATED_SMOOTH_ROWS_H

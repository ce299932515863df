// The one way filter code turns a computed number into a pixel count or
// coordinate: sizes, regions and widenings come from user lengths and
// matrices that may be huge, infinite or NaN, and a conversion that
// overflowed would be undefined behaviour and a wild buffer size.
#ifndef FILTER_NUMBERS_H
#define FILTER_NUMBERS_H

#include <cstdint>

class SVGInt16Rect;
class SVGPort;

// The value truncated toward zero and limited to the 32-bit range; NaN
// gives 0.
int32_t saturatedInt32(long double value);

// An opacity as the alpha byte of a flat colour: 0 below or at 0 and for
// NaN, 255 from 1 on, truncated in between.
unsigned char opacityAlpha(float opacity);

// A rectangle of a sub-port's pixels in the first port's device pixels,
// rounded outward and saturated at the 16-bit range: filter regions may
// lie far beyond that range and still cover the view.
SVGInt16Rect originalDeviceRect(const SVGPort& port, double x1, double y1, double x2, double y2);

#endif // FILTER_NUMBERS_H

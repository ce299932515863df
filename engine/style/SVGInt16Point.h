// A device point of 16-bit coordinates (the port's origin, the viewport's
// origin).
#ifndef SVG_INT16_POINT_H
#define SVG_INT16_POINT_H

#include <cstdint>

struct SVGInt16Point {
    int16_t x = 0;
    int16_t y = 0;
};

#endif // SVG_INT16_POINT_H

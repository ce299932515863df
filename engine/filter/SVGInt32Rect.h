// A rectangle of filter pixels: x1, y1, x2, y2 with x2 and y2 exclusive.
// Filter regions reach far beyond the 16-bit device range, so the filter
// code keeps its rectangles in 32 bits.
#ifndef SVG_INT32_RECT_H
#define SVG_INT32_RECT_H

#include <cstdint>

struct SVGInt32Rect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    bool isEmpty() const { return !(x1 < x2 && y1 < y2); }
    // Both overlap with a positive area.
    bool intersects(const SVGInt32Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && x1 < other.x2 && other.x1 < x2 && y1 < other.y2
               && other.y1 < y2;
    }
    // The smallest rectangle holding both; an empty operand adds nothing.
    void unionWith(const SVGInt32Rect& other)
    {
        if (other.isEmpty())
            return;
        if (isEmpty()) {
            *this = other;
            return;
        }
        if (other.x1 < x1)
            x1 = other.x1;
        if (other.y1 < y1)
            y1 = other.y1;
        if (other.x2 > x2)
            x2 = other.x2;
        if (other.y2 > y2)
            y2 = other.y2;
    }
};

#endif // SVG_INT32_RECT_H

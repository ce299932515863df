// Coordinate helpers of the view object: client coordinates are 32-bit,
// the document's device plane is 16-bit, and what falls outside it is held
// at its edge rather than wrapped around it.
#ifndef SVG_VIEW_GEOMETRY_H
#define SVG_VIEW_GEOMETRY_H

#include <algorithm>
#include <climits>
#include <cstdint>

#include "SVGDeviceSteps.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"

inline int SVGClampToInt(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

// A device rectangle from wide coordinates.
inline SVGInt16Rect SVGDeviceRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return SVGInt16Rect(SVGSaturateToShort(left), SVGSaturateToShort(top), SVGSaturateToShort(right),
                        SVGSaturateToShort(bottom));
}

// The rectangle moved by the point (client to document coordinates).
inline SVGInt16Rect SVGOffsetRect(const SVGInt16Rect& rect, const SVGInt16Point& by)
{
    return SVGDeviceRect(int64_t(rect.left) + by.x, int64_t(rect.top) + by.y, int64_t(rect.right) + by.x,
                         int64_t(rect.bottom) + by.y);
}

#endif // SVG_VIEW_GEOMETRY_H

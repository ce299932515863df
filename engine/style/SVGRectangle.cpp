/*
 * Defines the inverted empty constants, the exact comparison and the intersection of float
 * rectangles.
 */
#include "SVGRectangle.h"

const SVGRectangle SVGRectangle::emptyRect = {3.4e38f, 3.4e38f, -3.4e38f, -3.4e38f};
const SVGRectangle2 SVGRectangle2::emptyRect = {3.4e38f, 3.4e38f, -3.4e38f, -3.4e38f};

bool SVGRectangle::operator==(const SVGRectangle& o) const
{
    return x == o.x && y == o.y && width == o.width && height == o.height;
}

void SVGRectangle::intersectWith(const SVGRectangle& r)
{
    if (isEmpty())
        return;
    // The empty operand is copied as it stands, so the result need not equal emptyRect.
    if (r.isEmpty()) {
        *this = r;
        return;
    }
    typedef long double Wide;
    // Both far edges are taken before x and y move, since they depend on the old origin. For x 0,
    // width 10 against x 5, width 10 the smaller right edge is 10, x becomes 5 and the width 5.
    Wide right = Wide(x) + width;
    const Wide otherRight = Wide(r.x) + r.width;
    if (!(right < otherRight))
        right = otherRight;
    Wide bottom = Wide(y) + height;
    const Wide otherBottom = Wide(r.y) + r.height;
    if (!(bottom < otherBottom))
        bottom = otherBottom;
    if (r.x > x)
        x = r.x;
    if (r.y > y)
        y = r.y;
    width = float(right - x);
    height = float(bottom - y);
    if (width <= 0 || height <= 0)
        makeEmpty();
}

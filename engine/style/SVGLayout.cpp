#include "SVGLayout.h"

#include <algorithm>

const SVGLayout SVGLayout::tightEmptyLayout = {SVGInt16Rect(), 3};

namespace {

bool cornerInside(int16_t x, int16_t y, const SVGInt16Rect& r)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool covers(const SVGInt16Rect& outer, const SVGInt16Rect& inner)
{
    return cornerInside(inner.left, inner.top, outer) && cornerInside(inner.right, inner.bottom, outer);
}

} // namespace

void SVGLayout::unionWith(const SVGLayout& other)
{
    if (other.rect.isEmpty() || rect.isFull() || covers(rect, other.rect))
        return;
    if (rect.isEmpty() || other.rect.isFull() || covers(other.rect, rect)) {
        *this = other;
        return;
    }
    rect.unionWith(other.rect);
    status = std::min(status, other.status);
}

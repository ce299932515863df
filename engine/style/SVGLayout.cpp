/*
 * Merges two layout records: when one rectangle covers the other its record survives whole, and
 * only a true union mixes rectangles and statuses.
 */
#include "SVGLayout.h"

#include <algorithm>

const SVGLayout SVGLayout::tightEmptyLayout = {SVGInt16Rect(), 3};

void SVGLayout::unionWith(const SVGLayout& other)
{
    if (other.rect.isEmpty() || rect.isFull() || rect.containsCornersOf(other.rect))
        return;
    if (rect.isEmpty() || other.rect.isFull() || other.rect.containsCornersOf(rect)) {
        *this = other;
        return;
    }
    rect.unionWith(other.rect);
    status = std::min(status, other.status);
}

// A device rectangle with the status of the layout that produced it.
#ifndef SVG_LAYOUT_H
#define SVG_LAYOUT_H

#include <cstdint>

#include "SVGInt16Rect.h"

// The layout status of an element: 0 none to 3 tight.
typedef uint8_t SVGLayoutStatusValue;

class SVGLayout {
public:
    static const SVGLayout tightEmptyLayout;

    SVGInt16Rect rect;
    int32_t status = 0;

    // Keeps whichever record already covers the other; otherwise the union
    // with the weaker (smaller) status.
    void unionWith(const SVGLayout& other);
};

#endif // SVG_LAYOUT_H

// The pixels a primitive computes: its subregion's pixel area limited to
// its pass buffer, with the row arithmetic of a pass-sized buffer.
#ifndef FILTER_PIXEL_AREA_H
#define FILTER_PIXEL_AREA_H

#include <cstddef>

#include "SVGDrawfeNode.h"

struct FilterPixelArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    size_t rowBytes = 0;

    // The node's pixel area inside its pass rectangle.
    explicit FilterPixelArea(SVGDrawfeNode& node)
    {
        node.getSubRegionPixelArea(x1, y1, x2, y2);
        const int width = node.passWidth();
        const int height = node.passHeight();
        x1 = x1 < 0 ? 0 : x1;
        y1 = y1 < 0 ? 0 : y1;
        x2 = x2 > width ? width : x2;
        y2 = y2 > height ? height : y2;
        rowBytes = width > 0 ? size_t(width) * 4 : 0;
    }

    bool isEmpty() const { return x1 >= x2 || y1 >= y2; }
    // The first pixel of row y inside the area.
    unsigned char* rowStart(unsigned char* buffer, int y) const
    {
        return buffer + rowBytes * size_t(y) + size_t(x1) * 4;
    }
    int columns() const { return x2 - x1; }
};

#endif // FILTER_PIXEL_AREA_H

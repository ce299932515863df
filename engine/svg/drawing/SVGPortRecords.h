// The records of the port's viewport and transparency-group stacks.
#ifndef SVG_PORT_RECORDS_H
#define SVG_PORT_RECORDS_H

#include "SVGPort.h"

// One nested viewport; the bottom record of a stack always exists and
// holds the outermost view rectangle.
struct SVGPort::ViewportRecord : XPAllocated {
    ViewportRecord* next = nullptr;
    // The matrix when the viewport began.
    SVGMatrix saved = SVGMatrix::identity;
    SVGRectangle view = {0, 0, 0, 0};
    // The element that began it; null for the bottom record.
    const SVGElementImpl* element = nullptr;
};

struct SVGPort::GroupRecord : XPAllocated {
    GroupRecord* next = nullptr;
    bool knockout = false;
    bool isolated = false;
    // The matrix when the group began.
    SVGMatrix saved = SVGMatrix::identity;
    // Whether it has pixels of its own, and the bytes of the budget they
    // hold.
    bool hasPixels = false;
    uint64_t heldBytes = 0;
};

#endif // SVG_PORT_RECORDS_H

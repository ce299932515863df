// A device rectangle of 16-bit coordinates. The empty value is inverted
// (left and top at the maximum, right and bottom at the minimum) so that a
// union with it is the other rectangle; the full value covers everything.
#ifndef SVG_INT16_RECT_H
#define SVG_INT16_RECT_H

#include <cstdint>

#include "SVGRectangle.h"
#include "XPRect.h"

// A device coordinate as a 16-bit one: values beyond the range clamp to
// its ends (converting them would be undefined), and NaN gives 0.
int16_t saturateToInt16(double v);

class SVGInt16Rect {
public:
    static const SVGInt16Rect emptyRect;

    int16_t left, top, right, bottom;

    SVGInt16Rect() : left(32767), top(32767), right(-32768), bottom(-32768) {}
    SVGInt16Rect(int16_t l, int16_t t, int16_t r, int16_t b) : left(l), top(t), right(r), bottom(b) {}
    explicit SVGInt16Rect(const XPRect& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
    // Rounds outward to whole device pixels; coordinates beyond the 16-bit
    // range saturate at its ends, and NaN gives the empty rectangle.
    explicit SVGInt16Rect(const SVGRectangle& r);
    SVGInt16Rect(const SVGInt16Rect&) = default;

    SVGInt16Rect& operator=(const SVGInt16Rect& other);
    SVGInt16Rect& operator=(const XPRect& other);
    bool operator==(const SVGInt16Rect& other) const;
    bool operator==(const XPRect& other) const;
    bool operator!=(const SVGInt16Rect& other) const { return !(*this == other); }
    bool operator!=(const XPRect& other) const { return !(*this == other); }

    bool isEmpty() const { return !(left < right && top < bottom); }
    bool isFull() const { return left <= -32767 && top <= -32767 && right == 32767 && bottom == 32767; }
    void makeEmpty() { *this = emptyRect; }
    void makeFull();

    // An empty or full rectangle stays as it is.
    void offset(short dx, short dy);
    void unionWith(const SVGInt16Rect& r);
    void intersectWith(const SVGInt16Rect& r);
    bool intersects(const SVGInt16Rect& r) const;
    // Both corners of the other rectangle lie inside this one, edges
    // included.
    bool containsCornersOf(const SVGInt16Rect& inner) const;
    int32_t area() const;
};

#endif // SVG_INT16_RECT_H

// A rectangle of four lengths (x, y, width, height), or no value at all.
#ifndef SVG_RECT_TYPE_H
#define SVG_RECT_TYPE_H

#include "SVGLength.h"
#include "XPMemory.h"

class SVGRectType : public XPAllocated {
public:
    SVGRectType() = default;
    SVGRectType(const SVGRectType& other);
    ~SVGRectType();

    // An unset source leaves this value as it is.
    SVGRectType& operator=(const SVGRectType& other);
    bool operator==(const SVGRectType& other) const;
    bool operator!=(const SVGRectType& other) const { return !(*this == other); }

    bool isSet() const { return m_lengths != nullptr; }
    // Makes the value unset (auto) again.
    void reset();
    // Null when not set. Index 0 x, 1 y, 2 width, 3 height.
    const SVGLength* lengths() const { return m_lengths; }
    // Makes the value set (fresh lengths of 0 user units) and answers them.
    SVGLength* setLengths();

private:
    SVGLength* m_lengths = nullptr;
};

#endif // SVG_RECT_TYPE_H

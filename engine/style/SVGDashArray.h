// The dash lengths of a stroke.
#ifndef SVG_DASH_ARRAY_H
#define SVG_DASH_ARRAY_H

#include <cstdint>

#include "SVGLength.h"
#include "XPMemory.h"

class CSSValue;

class SVGDashArray : public XPAllocated {
public:
    SVGDashArray() = default;
    SVGDashArray(const SVGDashArray& other);
    SVGDashArray& operator=(const SVGDashArray& other);
    ~SVGDashArray();

    uint32_t getLength() const { return m_count; }
    // Growing, or shrinking below half, makes fresh items (0 user units);
    // otherwise the first items keep their values. Throws std::bad_alloc
    // (leaving the array as it was) when memory runs out.
    void setLength(unsigned long count);
    // False for an index outside the array.
    bool setItem(unsigned long index, const SVGLength& length);
    // Null for an index outside the array.
    const SVGLength* getItem(unsigned long index) const;

    bool operator==(const SVGDashArray& other) const;
    bool operator!=(const SVGDashArray& other) const { return !(*this == other); }

    // "none" for no dashes, else a comma-separated list of numbers.
    CSSValue* createCSSValueRepresentation() const;

private:
    uint32_t m_count = 0;
    SVGLength* m_items = nullptr;
};

#endif // SVG_DASH_ARRAY_H

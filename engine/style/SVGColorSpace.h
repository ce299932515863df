// A colour space that the colour manager knows by a profile name: how many
// components a colour has and the range of each.
#ifndef SVG_COLOR_SPACE_H
#define SVG_COLOR_SPACE_H

#include "XPMemory.h"

class SVGColorSpace : public XPAllocated {
public:
    // ranges: (min, max) pairs, alpha's first and then one per component,
    // copied; null when the space gives no ranges.
    SVGColorSpace(unsigned numComponents, const float* ranges, bool hasAlpha);
    virtual ~SVGColorSpace();
    SVGColorSpace(const SVGColorSpace&) = delete;
    SVGColorSpace& operator=(const SVGColorSpace&) = delete;

    // Colour components, alpha not counted.
    virtual unsigned GetNumComponents() const { return m_numComponents; }
    // GetNumComponents() + 1 pairs, or null.
    virtual const float* GetComponentRange() const { return m_ranges; }
    virtual bool hasAlpha() const { return m_hasAlpha; }

private:
    unsigned m_numComponents;
    float* m_ranges = nullptr;
    bool m_hasAlpha;
};

#endif // SVG_COLOR_SPACE_H

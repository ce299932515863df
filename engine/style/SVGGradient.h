// The stops of a gradient: offset, colour and opacity of each.
#ifndef SVG_GRADIENT_H
#define SVG_GRADIENT_H

#include <cstdint>

#include "XPMemory.h"

class SVGColor;

class SVGGradient : public XPAllocated {
public:
    // The most stops a table holds: its count is 16 bits.
    static constexpr short kMaxStops = 0x7fff;

    // A count below 1 gives a gradient without stops.
    explicit SVGGradient(short count);
    SVGGradient(const SVGGradient& other);
    SVGGradient& operator=(const SVGGradient& other);
    ~SVGGradient();

    short getCount() const { return m_count; }
    // False (and nothing changed or written) for an index outside the stops.
    bool setColorStop(short index, float offset, const SVGColor& color, float opacity);
    bool getColorStop(short index, float* offset, SVGColor& color, float* opacity) const;

private:
    void release();
    void swap(SVGGradient& other);

    float* m_offsets = nullptr;
    int16_t m_count = 0;
    SVGColor* m_colors = nullptr;
    float* m_opacities = nullptr;
};

#endif // SVG_GRADIENT_H

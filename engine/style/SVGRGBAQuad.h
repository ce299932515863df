// A packed colour of four bytes, and the colour keywords of SVG 1.0.
#ifndef SVG_RGBA_QUAD_H
#define SVG_RGBA_QUAD_H

#include <cstdint>

#include "XPString.h"

struct SVGRGBAQuad {
    static const SVGRGBAQuad initialColorValue;

    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    bool operator==(const SVGRGBAQuad& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const SVGRGBAQuad& o) const { return !(*this == o); }

    // Resolves a colour keyword. The lookup is case-sensitive: callers
    // lower-case identifiers first. An unknown word gives false and opaque
    // black.
    static bool decode(const XPString& keyword, SVGRGBAQuad* quad);
};

#endif // SVG_RGBA_QUAD_H

// The four properties that choose a face within a font family: what a
// text element asks for and what a font offers. Each is the keyword code
// of its font-* property; the weight and the stretch are absolute here
// (100 to 900 as 4 to 12, ultra-condensed to ultra-expanded as 2 to 10),
// never normal, bold, bolder, lighter, narrower or wider.
#ifndef SVG_FONT_PROPERTIES_H
#define SVG_FONT_PROPERTIES_H

#include "SVGPropertyKeywords.h"

struct SVGFontProperties {
    SVGFontStyle style;
    SVGFontVariant variant;
    SVGFontWeight weight;
    SVGFontStretch stretch;
};

// What a request without font-* properties asks for: normal style and
// variant, weight 400, normal stretch.
constexpr SVGFontProperties kSVGDefaultFontProperties{kSVGFontStyleNormal, kSVGFontVariantNormal,
                                                      kSVGFontWeight400, kSVGFontStretchNormal};

inline bool operator==(const SVGFontProperties& a, const SVGFontProperties& b)
{
    return a.style == b.style && a.variant == b.variant && a.weight == b.weight && a.stretch == b.stretch;
}

inline bool operator!=(const SVGFontProperties& a, const SVGFontProperties& b)
{
    return !(a == b);
}

#endif // SVG_FONT_PROPERTIES_H

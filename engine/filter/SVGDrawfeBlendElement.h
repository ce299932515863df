// feBlend: "in" blended over "in2" with one of the modes normal,
// multiply, screen, darken and lighten, on premultiplied pixels, in place
// in the "in" buffer.
#ifndef SVG_DRAW_FE_BLEND_ELEMENT_H
#define SVG_DRAW_FE_BLEND_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeBlendElement : public SVGDrawfeNodeTwoInputElement {
public:
    enum Mode { kNormal = 0, kMultiply = 1, kScreen = 2, kDarken = 3, kLighten = 4 };

    explicit SVGDrawfeBlendElement(const SVGElementArguments& arguments);
    SVGDrawfeBlendElement(const SVGDrawfeBlendElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawfeBlendElement(*this); }

    unsigned char* generateOutput() override;
    // Both inputs: the requested channels and alpha.
    void setChannelReferences(int mask) override;

    int getBlendMode() const;

    // Blends `count` premultiplied pixels of a (the result) over b; a mode
    // not listed is "normal".
    static void blendPixels(int mode, unsigned char* a, const unsigned char* b, size_t count);
};

#endif // SVG_DRAW_FE_BLEND_ELEMENT_H

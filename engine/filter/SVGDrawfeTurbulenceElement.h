// feTurbulence: fills its subregion with Perlin noise, turbulence or
// fractal noise, plain (not premultiplied) and in its own colour space.
// It reads no input.
#ifndef SVG_DRAW_FE_TURBULENCE_ELEMENT_H
#define SVG_DRAW_FE_TURBULENCE_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeTurbulenceElement : public SVGDrawfeNodeElement {
public:
    enum Type { kTurbulence = 0, kFractalNoise = 1 };
    enum StitchTiles { kNoStitch = 0, kStitch = 1 };
    // Octaves beyond this add nothing a byte can show.
    static constexpr int kMaxOctaves = 7;

    explicit SVGDrawfeTurbulenceElement(const SVGElementArguments& arguments);
    SVGDrawfeTurbulenceElement(const SVGDrawfeTurbulenceElement& other) = default;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawfeTurbulenceElement(*this); }

    unsigned char* generateOutput() override;
    // The noise reads nothing.
    void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}
    // Four channels of lattice noise for each octave.
    uint64_t kernelSize() const override;

    Type getTurbulenceType() const;
    StitchTiles getStitchTilesMode() const;
    int getNumOctaves() const;
    void getBaseFrequency(float& x, float& y) const;
    float getSeed() const;
};

#endif // SVG_DRAW_FE_TURBULENCE_ELEMENT_H

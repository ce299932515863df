// feMorphology: thickens ("dilate") or thins ("erode") its input with a
// rectangular maximum or minimum filter of the radius, on premultiplied
// pixels.
#ifndef SVG_DRAW_FE_MORPHOLOGY_ELEMENT_H
#define SVG_DRAW_FE_MORPHOLOGY_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeMorphologyElement : public SVGDrawfeNodeOneInputElement {
public:
    enum Operator { kUnknown = 0, kErode = 1, kDilate = 2 };

    explicit SVGDrawfeMorphologyElement(const SVGElementArguments& arguments);
    SVGDrawfeMorphologyElement(const SVGDrawfeMorphologyElement& other) = default;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawfeMorphologyElement(*this); }

    unsigned char* generateOutput() override;
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;

    Operator getOperator() const;
    // Negative halves count as 0.
    void getRadius(float& x, float& y) const;

private:
    // The radii in pass pixels (integer parts, saturated); 0 and 0 when
    // the primitive leaves its input as it is.
    void deviceRadii(int32_t& ri, int32_t& rj) const;
};

#endif // SVG_DRAW_FE_MORPHOLOGY_ELEMENT_H

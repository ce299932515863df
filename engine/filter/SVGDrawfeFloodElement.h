// feFlood: fills its subregion with flood-color at flood-opacity, plain
// (not premultiplied), in the colour space of its
// color-interpolation-filters.
#ifndef SVG_DRAW_FE_FLOOD_ELEMENT_H
#define SVG_DRAW_FE_FLOOD_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeFloodElement : public SVGDrawfeNodeElement {
public:
    explicit SVGDrawfeFloodElement(const SVGElementArguments& arguments);
    SVGDrawfeFloodElement(const SVGDrawfeFloodElement& other) = default;

    int getClass() const override { return 92; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawfeFloodElement(*this); }

    unsigned char* generateOutput() override;
    // The flood reads nothing.
    void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}
};

#endif // SVG_DRAW_FE_FLOOD_ELEMENT_H

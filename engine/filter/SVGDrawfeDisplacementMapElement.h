// feDisplacementMap: moves every pixel of "in" by amounts read from two
// channels of "in2", the map. The map is read plain in this primitive's
// colour space; the moved image keeps its own colour space while it moves
// and is expressed in this primitive's afterwards.
#ifndef SVG_DRAW_FE_DISPLACEMENT_MAP_ELEMENT_H
#define SVG_DRAW_FE_DISPLACEMENT_MAP_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeDisplacementMapElement : public SVGDrawfeNodeTwoInputElement {
public:
    // A selector is the byte of a map pixel it reads.
    enum Channel { kA = 0, kR = 1, kG = 2, kB = 3 };

    explicit SVGDrawfeDisplacementMapElement(const SVGElementArguments& arguments);
    SVGDrawfeDisplacementMapElement(const SVGDrawfeDisplacementMapElement& other) = default;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawfeDisplacementMapElement(*this);
    }

    // "in" is read premultiplied, the map plain.
    bool incReferenceCount(bool premultiplied) override;
    // "in" is asked for the channels consumers read, the map only for the
    // two it is read by.
    void setChannelReferences(int mask) override;
    unsigned char* generateOutput() override;
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;

    float getScale() const;
    Channel getXChannelSelector() const;
    Channel getYChannelSelector() const;

private:
    // The scale as device sizes, with its sign.
    void deviceScales(double& sx, double& sy) const;
};

#endif // SVG_DRAW_FE_DISPLACEMENT_MAP_ELEMENT_H

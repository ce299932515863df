// feTile: repeats the part of its input inside the input's subregion
// across its own subregion, in place in the input's buffer, on plain
// pixels. A tile edge that cuts through a pixel is merged with the
// opposite edge first, so that fractional tiles repeat without seams.
#ifndef SVG_DRAW_FE_TILE_ELEMENT_H
#define SVG_DRAW_FE_TILE_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeTileElement : public SVGDrawfeNodeOneInputElement {
public:
    explicit SVGDrawfeTileElement(const SVGElementArguments& arguments);
    SVGDrawfeTileElement(const SVGDrawfeTileElement& other) = default;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawfeTileElement(*this); }

    unsigned char* generateOutput() override;
    // Any part of the tile may be repeated anywhere: the input is asked for
    // the whole filter region.
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;
    // The input's subregion is the tile; the tile's own default subregion
    // is the filter region.
    void calculateSubRegion(SVGPort* port) override;
};

#endif // SVG_DRAW_FE_TILE_ELEMENT_H

// feComponentTransfer: each channel of the plain input through the table
// of its feFuncR, feFuncG, feFuncB or feFuncA child (the last of a
// channel wins); channels without one stay as they are.
#ifndef SVG_DRAW_FE_COMPONENT_TRANSFER_ELEMENT_H
#define SVG_DRAW_FE_COMPONENT_TRANSFER_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeComponentTransferElement : public SVGDrawfeNodeOneInputElement {
public:
    explicit SVGDrawfeComponentTransferElement(const SVGElementArguments& arguments);
    SVGDrawfeComponentTransferElement(const SVGDrawfeComponentTransferElement& other) = default;

    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawfeComponentTransferElement(*this);
    }

    unsigned char* generateOutput() override;
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;

    // The tables of the children, in byte order A, R, G, B; false when
    // every channel stays as it is.
    bool buildTables(unsigned char (&tables)[4][256]) const;
};

#endif // SVG_DRAW_FE_COMPONENT_TRANSFER_ELEMENT_H

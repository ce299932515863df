// The rendering passes of the text content elements.
//
// Stand-ins until text drawing exists: nothing is drawn, laid out, hit,
// measured or clipped; layout answers the empty layout.
#include "SVGDrawTextContainerElement.h"

#include "SVGRectangle.h"

SVGLayout SVGDrawTextContainerElement::doLayout(SVGPort*, ChangedAreas*, ValuesBlockSelector,
                                                bool, SVGLayoutStatusValue)
{
    SVGLayout layout;
    layout.rect.makeEmpty();
    return layout;
}

bool SVGDrawTextContainerElement::hitTest(SVGPort*, short, short, HitDetails*)
{
    return false;
}

void SVGDrawTextContainerElement::draw(SVGPort*, ValuesBlockSelector) {}

bool SVGDrawTextContainerElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                            ValuesBlockSelector block) const
{
    return textGetUserSpaceUnclippedBBox(port, box, block);
}

bool SVGDrawTextContainerElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    return textDoTransformLayout(port, matrix);
}

bool SVGDrawTextContainerElement::clip(SVGPort*, ValuesBlockSelector)
{
    return false;
}

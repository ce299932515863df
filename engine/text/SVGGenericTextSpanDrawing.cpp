// Stand-ins until text drawing exists: a span draws, lays out, measures
// and transforms nothing.
#include "SVGGenericTextSpan.h"

#include "SVGRectangle.h"

void SVGGenericTextSpan::textDraw(SVGPort*, ValuesBlockSelector) {}

SVGLayout SVGGenericTextSpan::textDoLayout(SVGPort*, ValuesBlockSelector, bool,
                                           SVGLayoutStatusValue)
{
    SVGLayout layout;
    layout.rect.makeEmpty();
    return layout;
}

bool SVGGenericTextSpan::textDoTransformLayout(SVGPort&, const SVGMatrix&)
{
    return false;
}

bool SVGGenericTextSpan::textGetUserSpaceUnclippedBBox(SVGPort*, SVGRectangle& box,
                                                       ValuesBlockSelector) const
{
    box.makeEmpty();
    return false;
}

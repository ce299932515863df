// Stand-ins until the layout engine exists: no text lays out to anything,
// and there is nothing to re-index or align. The layout engine's own
// files replace this one.
#include "SVGDrawTextContainerElement.h"

bool SVGDrawTextContainerElement::doTextLineLayout(SVGPort*, SVGTextDrawRecord*,
                                                   const CParentLink*, CTextParentTree&)
{
    return false;
}

void SVGGenericTextSpan::reindexSpans(SVGTextDrawRecord*, int*) {}

void SVGGenericTextSpan::doBaselineAlignment(SVGPort*, const SVGTextParentBaselineInfo*,
                                             SVGTextDrawRecord*, const unsigned short*)
{
}

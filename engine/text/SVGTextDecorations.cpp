// Underline, overline and line-through of text.
//
// Stand-in until decorations exist: none are drawn or laid out.
#include "SVGDrawTextContainerElement.h"

void SVGDrawTextContainerElement::drawOrLayoutTextDecoration(SVGPort*, ValuesBlockSelector,
                                                             SVGGenericTextSpan*,
                                                             SVGTextDrawRecord*,
                                                             CTextParentTree&, SVGLayout*)
{
}

// Final glyph locations of a laid-out text.
//
// Stand-in until text on a path exists: glyphs keep the layout's
// positions and spans their origins; nothing is located.
#include "SVGDrawTextContainerElement.h"

void SVGDrawTextContainerElement::calculateLocations(SVGPort*, SVGTextDrawRecord*,
                                                     CTextParentTree&)
{
}

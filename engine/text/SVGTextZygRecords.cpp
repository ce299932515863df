// The graphics text records of a laid-out text.
//
// Stand-in until they exist: no span record gets one, so nothing is shown.
#include "SVGDrawTextContainerElement.h"

void SVGDrawTextContainerElement::makeZygTextRecords(SVGPort*, SVGTextDrawRecord*,
                                                     CTextParentTree&)
{
}

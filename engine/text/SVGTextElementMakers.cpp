#include "SVGTextElementMakers.h"

#include "SVGDrawTextContainerElement.h"

namespace {

// The text content elements by name: text, tspan, tref, textPath and
// altGlyph are one class.
SVGElementImpl* makeTextContainer(const SVGElementArguments& arguments)
{
    return new SVGDrawTextContainerElement(arguments);
}

} // namespace

void SVGRegisterTextElementMakers()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawTextContainerElement, &makeTextContainer);
}

void SVGUnregisterTextElementMakers()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawTextContainerElement, nullptr);
}

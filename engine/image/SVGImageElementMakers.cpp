/*
 * Registers the makers for the image element and for referenced images, and takes both back by
 * setting them to null.
 */
#include "SVGImageElementMakers.h"

#include "SVGDrawImageElement.h"
#include "SVGDrawReferencedImage.h"

namespace {

SVGElementImpl* makeImageElement(const SVGElementArguments& arguments)
{
    return new SVGDrawImageElement(arguments);
}

} // namespace

void SVGRegisterImageElementMakers()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawImageElement, &makeImageElement);
    SVGDrawReferencedImage::install();
}

void SVGUnregisterImageElementMakers()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawImageElement, nullptr);
    SVGReferencedImage::installMaker(nullptr);
}

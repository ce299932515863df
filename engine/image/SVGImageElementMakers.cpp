#include "SVGImageElementMakers.h"

#include "SVGDrawImageElement.h"

namespace {

SVGElementImpl* makeImageElement(const SVGElementArguments& arguments)
{
    return new SVGDrawImageElement(arguments);
}

} // namespace

void SVGRegisterImageElementMakers()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawImageElement, &makeImageElement);
}

void SVGUnregisterImageElementMakers()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawImageElement, nullptr);
}

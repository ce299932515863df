/*
 * Holds one maker for the whole process; until one is installed, asking for an image gives null.
 */
#include "SVGReferencedImage.h"

namespace {

SVGReferencedImage::Maker s_maker = nullptr;

} // namespace

void SVGReferencedImage::installMaker(Maker maker)
{
    s_maker = maker;
}

SVGReferencedImage* SVGReferencedImage::make(SVGElementImpl& element,
                                             SVGReferencedImageOwner& owner)
{
    return s_maker ? s_maker(element, owner) : nullptr;
}

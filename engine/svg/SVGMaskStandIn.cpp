// The mask element as the element layer needs it until masks are built.
#include "SVGDrawMaskElement.h"

#include "SVGDrawDocument.h"

namespace {

// The groups of the mask's row in the class table.
const unsigned long kAllPresentationGroups = 0x3fff;

SVGElementImpl* makeMask(const SVGElementArguments& arguments)
{
    return new SVGDrawMaskElement(arguments);
}

} // namespace

SVGDrawMaskElement::SVGDrawMaskElement(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setFlags(kNonRendering);
    setAndParseAllowedPresentationAttributes(kAllPresentationGroups);
}

XPNode* SVGDrawMaskElement::cloneNodeShallow() const
{
    return new SVGDrawMaskElement(*this);
}

void SVGDrawMaskElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

void SVGDrawMaskElement::mask(SVGPort* port, ValuesBlockSelector block)
{
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (SVGElementImpl* element = toSVGElementImpl(child))
            element->drawElement(port, block);
    }
}

void SVGDrawMaskElement::registerMaker()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawMaskElement, &makeMask);
}

// The mask and filter elements as the element layer needs them until
// filter effects exist.
#include "SVGDrawFilterElement.h"
#include "SVGDrawMaskElement.h"

#include "SVGDrawDocument.h"

namespace {

// The groups and flag bits of both classes' rows in the class table.
const unsigned long kAllPresentationGroups = 0x3fff;

// Each instantiation is a plain function, so registerMaker can pass its address as the class's
// maker. The new element is handed back as a raw pointer.
template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    return new Element(arguments);
}

} // namespace

// The base receives the name, attributes, document and trait list first; the body then sets up
// what belongs to this class.
SVGDrawMaskElement::SVGDrawMaskElement(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setFlags(kNonRendering);
    // Has to follow the base constructor, which is what receives the attributes.
    setAndParseAllowedPresentationAttributes(kAllPresentationGroups);
}

// Goes through the copy constructor, so the constructor taking arguments, with its flag and
// attribute set-up, does not run for a clone.
XPNode* SVGDrawMaskElement::cloneNodeShallow() const
{
    return new SVGDrawMaskElement(*this);
}

void SVGDrawMaskElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

// Draws the element children one after another, in document order, all with the same port and
// values block. Without such children nothing is drawn.
void SVGDrawMaskElement::mask(SVGPort* port, ValuesBlockSelector block)
{
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        // Children that toSVGElementImpl answers with null are passed over.
        if (SVGElementImpl* element = toSVGElementImpl(child))
            element->drawElement(port, block);
    }
}

void SVGDrawMaskElement::registerMaker()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawMaskElement, &make<SVGDrawMaskElement>);
}

SVGDrawFilterElement::SVGDrawFilterElement(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setFlags(kNonRendering);
    setAndParseAllowedPresentationAttributes(kAllPresentationGroups);
}

XPNode* SVGDrawFilterElement::cloneNodeShallow() const
{
    return new SVGDrawFilterElement(*this);
}

void SVGDrawFilterElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

// Applies no filter: the layout is whatever the element's own doLayout gives, with forced and
// status passed on unchanged. The element is used unchecked, so it must not be null.
void SVGDrawFilterElement::doLayoutFilteredElement(SVGElementImpl* element, SVGPort* port,
                                                   ValuesBlockSelector block, SVGLayout& layout,
                                                   bool forced, SVGLayoutStatusValue status)
{
    layout = element->doLayout(port, nullptr, block, forced, status);
}

// The answer is the element's own; the filter adds nothing to it.
bool SVGDrawFilterElement::doTransformLayoutFilteredElement(SVGElementImpl* element,
                                                            SVGPort& port,
                                                            const SVGMatrix& matrix)
{
    return element->transformLayout(port, matrix);
}

// Draws the element unfiltered, straight into the caller's port, through draw rather than the
// drawElement that mask() uses.
void SVGDrawFilterElement::drawFilteredElement(SVGElementImpl* element, SVGPort* port,
                                               ValuesBlockSelector block)
{
    element->draw(port, block);
}

void SVGDrawFilterElement::registerMaker()
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawFilterElement,
                            &make<SVGDrawFilterElement>);
}

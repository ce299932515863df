/*
 * Keeps an element that has no class of its own in the tree, leaving change notices and drawing to
 * the shared element code.
 */
#include "SVGUnknownElementImpl.h"

SVGUnknownElementImpl::SVGUnknownElementImpl(const XPString& localName, const XPString& prefix,
                                             const XPNamespace* ns, XPNamedNodeMap* attributes,
                                             SVGDocument* document, CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
    setAndParseAllowedPresentationAttributes(0);
}

void SVGUnknownElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

void SVGUnknownElementImpl::draw(SVGPort* port, ValuesBlockSelector block)
{
    // What each kind of port receives is settled in the base class.
    SVGElementImpl::draw(port, block);
}

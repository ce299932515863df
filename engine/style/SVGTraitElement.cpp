/*
 * Keeps each SVG element's link to its SVG parent in step with the DOM tree and reports every
 * change of that chain to SVGElementValues, whose remembered walks would otherwise go stale.
 */
#include "SVGTraitElement.h"

#include "SVGElementValues.h"

SVGTraitElement::SVGTraitElement(XPDocument* document, const XPString& tagName,
                                 XPNamedNodeMap* attributes, const XPString& localName,
                                 const XPString& prefix, const XPNamespace* ns,
                                 CTraitContainer* classTraitList)
    : XPElement(document, tagName, attributes, localName, prefix, ns, kSVGElementKind)
    , m_traitList(classTraitList)
    , m_parentSVGElement(nullptr)
{
}

// The trait list is rebuilt with this element as its owner, and the parent link starts empty.
SVGTraitElement::SVGTraitElement(const SVGTraitElement& other)
    : XPElement(other)
    , Changeable()
    , m_traitList(other.m_traitList, this)
    , m_parentSVGElement(nullptr)
{
}

SVGTraitElement::~SVGTraitElement()
{
    // A remembered walk may have passed through this element.
    SVGElementValues::noteInheritanceChanged();
}

SVGTraitElement* SVGTraitElement::toSVGTraitElement(XPNode* node)
{
    // Only the high byte decides: 0x100 and 0x123 both match, so the low byte is free for the
    // element type.
    if (!node || node->getXPNodeType() != ELEMENT_NODE
        || (node->getClientTypeInfo() >> 8) != (kSVGElementKind >> 8))
        return nullptr;
    return static_cast<SVGTraitElement*>(node);
}

const SVGTraitElement* SVGTraitElement::toSVGTraitElement(const XPNode* node)
{
    return toSVGTraitElement(const_cast<XPNode*>(node));
}

void SVGTraitElement::setParentNode(XPNode* parent)
{
    // Known before the branch enters the document, so that values parsed
    // on insertion already inherit along the right chain.
    m_parentSVGElement = toSVGTraitElement(parent);
    SVGElementValues::noteInheritanceChanged();
    XPElement::setParentNode(parent);
}

void SVGTraitElement::removeFromParent()
{
    // The old link stays readable while the base class detaches the node.
    XPElement::removeFromParent();
    m_parentSVGElement = nullptr;
    SVGElementValues::noteInheritanceChanged();
}

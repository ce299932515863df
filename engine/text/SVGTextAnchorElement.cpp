/*
 * Answers for one element in two roles, a drawable group and a span of text layout, and picks the
 * role afresh at each draw by whether a text element is found for it.
 */
#include "SVGTextAnchorElement.h"

SVGTextAnchorElement::SVGTextAnchorElement(const SVGElementArguments& arguments)
    : SVGDrawAElement(arguments)
{
}

SVGTextAnchorElement::SVGTextAnchorElement(const SVGTextAnchorElement& other)
    : SVGDrawAElement(other)
    , SVGGenericTextSpan(other)
{
}

XPNode* SVGTextAnchorElement::cloneNodeShallow() const
{
    return new SVGTextAnchorElement(*this);
}

void SVGTextAnchorElement::OnInsertionInDocument()
{
    SVGDrawAElement::OnInsertionInDocument();
    // -1 fails the range check made before an element record is read.
    setElementIndex(-1);
}

void SVGTextAnchorElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (getTextElement())
        textDraw(port, block);
    else
        SVGDrawAElement::draw(port, block);
}

XPNode* SVGTextAnchorElement::getSVGDrawNode() const
{
    return const_cast<SVGTextAnchorElement*>(this);
}

SVGElementImpl* SVGTextAnchorElement::getSVGElementImpl() const
{
    return const_cast<SVGTextAnchorElement*>(this);
}

/*
 * Keeps one text for the element, either gathered from its children on first use or set from
 * outside.
 */
#include "SVGTextHoldingElement.h"

#include "SVGElementTexts.h"

SVGTextHoldingElement::SVGTextHoldingElement(const XPString& localName, const XPString& prefix,
                                             const XPNamespace* ns, XPNamedNodeMap* attributes,
                                             SVGDocument* document, CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
    setAndParseAllowedPresentationAttributes(0);
}

SVGTextHoldingElement::SVGTextHoldingElement(const SVGTextHoldingElement& other)
    : SVGElementImpl(other)
{
}

XPString SVGTextHoldingElement::getText()
{
    // The flag, not the text, tells whether the text is known, so an empty one is not gathered
    // again and an empty setText() holds.
    if (!m_hasText) {
        m_text = SVGGatherChildText(*this, SVGChildText::kWithComments);
        m_hasText = true;
    }
    return m_text;
}

void SVGTextHoldingElement::setText(const XPString& text)
{
    m_text = text;
    m_hasText = true;
}

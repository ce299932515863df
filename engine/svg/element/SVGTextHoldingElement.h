// The base of the desc and title elements: they hold a text, gathered from
// their character-data children the first time it is asked for and kept
// from then on, which a script may replace without touching the children.
#ifndef SVG_TEXT_HOLDING_ELEMENT_H
#define SVG_TEXT_HOLDING_ELEMENT_H

#include "SVGElementImpl.h"

class SVGTextHoldingElement : public SVGElementImpl {
public:
    SVGTextHoldingElement(const XPString& localName, const XPString& prefix,
                          const XPNamespace* ns, XPNamedNodeMap* attributes,
                          SVGDocument* document, CTraitContainer* traitList);
    // The copy gathers its own text.
    SVGTextHoldingElement(const SVGTextHoldingElement& other);

    // The data of the text, CDATA and comment children, in order, as it
    // was when first asked for.
    virtual XPString getText();
    virtual void setText(const XPString& text);

private:
    bool m_hasText = false;
    XPString m_text;
};

#endif // SVG_TEXT_HOLDING_ELEMENT_H

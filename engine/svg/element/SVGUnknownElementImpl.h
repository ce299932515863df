// Every element the factories do not know: an element of another
// namespace, or an SVG name without a class. It holds its attributes and
// children and draws nothing of its own.
#ifndef SVG_UNKNOWN_ELEMENT_IMPL_H
#define SVG_UNKNOWN_ELEMENT_IMPL_H

#include "SVGElementImpl.h"

class SVGUnknownElementImpl : public SVGElementImpl {
public:
    SVGUnknownElementImpl(const XPString& localName, const XPString& prefix,
                          const XPNamespace* ns, XPNamedNodeMap* attributes,
                          SVGDocument* document, CTraitContainer* traitList);
    SVGUnknownElementImpl(const SVGUnknownElementImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGUnknownElementImpl(*this); }
    void setElementChanged(bool changed, bool notifyParent) override;
    // An exporting port is given the element and its children; a drawing
    // port gets nothing: an element of no known kind draws nothing.
    void draw(SVGPort* port, ValuesBlockSelector block) override;
};

#endif // SVG_UNKNOWN_ELEMENT_IMPL_H

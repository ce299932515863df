// The desc element: a description of its parent, kept as text.
#ifndef SVG_DESC_ELEMENT_IMPL_H
#define SVG_DESC_ELEMENT_IMPL_H

#include "SVGTextHoldingElement.h"

class SVGDescElementImpl : public SVGTextHoldingElement {
public:
    using SVGTextHoldingElement::SVGTextHoldingElement;
    SVGDescElementImpl(const SVGDescElementImpl& other) = default;

    int getClass() const override { return 56; }
    XPNode* cloneNodeShallow() const override { return new SVGDescElementImpl(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
};

#endif // SVG_DESC_ELEMENT_IMPL_H

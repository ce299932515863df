// feMergeNode: names one input of its feMerge primitive.
#ifndef SVG_FE_MERGE_NODE_ELEMENT_IMPL_H
#define SVG_FE_MERGE_NODE_ELEMENT_IMPL_H

#include "SVGElementImpl.h"

// Has no fields of its own: the input's name stays in the trait list, so the default copy
// constructor is enough for cloneNodeShallow.
class SVGfeMergeNodeElementImpl : public SVGElementImpl {
public:
    SVGfeMergeNodeElementImpl(const XPString& localName, const XPString& prefix,
                              const XPNamespace* ns, XPNamedNodeMap* attributes,
                              SVGDocument* document, CTraitContainer* traitList)
        : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
    {
        setAndParseAllowedPresentationAttributes(0);
    }
    SVGfeMergeNodeElementImpl(const SVGfeMergeNodeElementImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGfeMergeNodeElementImpl(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        // Both flags go on unaltered, since this element keeps nothing derived from its attributes
        // that a change would have to refresh.
        setSimpleElementChanged(changed, notifyParent);
    }

    // The "in" attribute (animated value).
    XPString getIn() const;
};

#endif // SVG_FE_MERGE_NODE_ELEMENT_IMPL_H

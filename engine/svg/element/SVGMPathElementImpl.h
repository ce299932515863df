// mpath: gives its animateMotion parent the path of the path element its
// href names.
#ifndef SVG_MPATH_ELEMENT_IMPL_H
#define SVG_MPATH_ELEMENT_IMPL_H

#include "SVGElementImpl.h"

class SVGPathType;

class SVGMPathElementImpl : public SVGElementImpl {
public:
    SVGMPathElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                        XPNamedNodeMap* attributes, SVGDocument* document,
                        CTraitContainer* traitList)
        : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
    {
        setAndParseAllowedPresentationAttributes(0);
        setFlags(kNonRendering);
    }
    SVGMPathElementImpl(const SVGMPathElementImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGMPathElementImpl(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }

    // The href (animated value).
    XPString getHRef() const;
    // The current (animated) path data of the path element the href names;
    // null for no href, no such element, an element that is no path, or a
    // path without data.
    const SVGPathType* getPath() const;
};

#endif // SVG_MPATH_ELEMENT_IMPL_H

// The view element: a named view (view box, aspect ratio, zoom and pan,
// link target) that a document URL's fragment can select; the svg element
// applies it.
#ifndef SVG_VIEW_ELEMENT_IMPL_H
#define SVG_VIEW_ELEMENT_IMPL_H

#include "SVGElementImpl.h"
#include "SVGRectangle.h"

class SVGViewElementImpl : public SVGElementImpl {
public:
    SVGViewElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                       XPNamedNodeMap* attributes, SVGDocument* document,
                       CTraitContainer* traitList);
    SVGViewElementImpl(const SVGViewElementImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGViewElementImpl(*this); }
    // 3: how the svg element tells a view element.
    int getSVGElementType() const override { return 3; }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }

    // Of the animated values.
    SVGRectangle getViewBox() const;
    // The align code and the meet-or-slice code of preserveAspectRatio.
    int getPreserveAspectRatioAlign() const;
    int getPreserveAspectRatioMeet() const;
    // In the SVG namespace of 2000-03-03 "enableZoomAndPanControls",
    // otherwise whether "zoomAndPan" is not "disable".
    bool getAllowZoomAndPan() const;
    XPString getLinkDestTarget() const;

private:
    const void* animatedValue(int atom) const;
};

#endif // SVG_VIEW_ELEMENT_IMPL_H

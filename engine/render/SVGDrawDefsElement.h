// Elements whose content is not drawn in place: defs (whose children are
// drawn only where something refers to them) and metadata (which draws
// like a group of unknown content; its children are not SVG graphics).
#ifndef SVG_DRAW_DEFS_ELEMENT_H
#define SVG_DRAW_DEFS_ELEMENT_H

#include "SVGDrawContainerElement.h"

class SVGDrawDefsElement : public SVGDrawContainerElement {
public:
    explicit SVGDrawDefsElement(const SVGElementArguments& arguments);
    SVGDrawDefsElement(const SVGDrawDefsElement& other) = default;

    int getClass() const override { return 55; }
    XPNode* cloneNodeShallow() const override;
    // Always the empty tight layout.
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort*, short, short, HitDetails*) override { return false; }
    // Hands the children to an export port only.
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    bool haveToSearchSubtree(XPNode**, UDirectory**) override { return false; }
    void setElementChanged(bool changed, bool notifyParent) override;
};

class SVGDrawMetadataElement : public SVGDrawContainerElement {
public:
    explicit SVGDrawMetadataElement(const SVGElementArguments& arguments);
    SVGDrawMetadataElement(const SVGDrawMetadataElement& other) = default;

    XPNode* cloneNodeShallow() const override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    // The element base's layout and hit test.
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override
    {
        return SVGElementImpl::doLayout(port, areas, block, forced, status);
    }
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override
    {
        return SVGElementImpl::hitTest(port, x, y, details);
    }
    void setElementChanged(bool changed, bool notifyParent) override;
};

#endif // SVG_DRAW_DEFS_ELEMENT_H

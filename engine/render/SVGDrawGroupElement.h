// The g element, and the a element, which draws as a group outside text
// (inside text the text layer's anchor class makes it a span of the
// text's layout).
#ifndef SVG_DRAW_GROUP_ELEMENT_H
#define SVG_DRAW_GROUP_ELEMENT_H

#include "SVGDrawContainerElement.h"

class SVGDrawGroupElement : public SVGDrawContainerElement {
public:
    explicit SVGDrawGroupElement(const SVGElementArguments& arguments);
    SVGDrawGroupElement(const SVGDrawGroupElement& other) = default;

    int getClass() const override { return 54; }
    XPNode* cloneNodeShallow() const override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    void setElementChanged(bool changed, bool notifyParent) override;
};

class SVGDrawAElement : public SVGDrawGroupElement {
public:
    explicit SVGDrawAElement(const SVGElementArguments& arguments);
    SVGDrawAElement(const SVGDrawAElement& other) = default;

    int getClass() const override { return 95; }
    XPNode* cloneNodeShallow() const override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;

    XPString getLinkDestHRef() const;
    XPString getLinkDestTarget() const;
};

#endif // SVG_DRAW_GROUP_ELEMENT_H

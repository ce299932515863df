// The g element, and the a element, which draws as a group outside text
// (inside text it is a span of the text's layout).
//
// Not here yet: the a element's life as a text span (it needs text
// layout); its span index stays below 0, so it always draws as a group.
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
    void OnInsertionInDocument() override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;

    XPString getLinkDestHRef() const;
    XPString getLinkDestTarget() const;
    // At 0 or above while the element is part of a text element's layout.
    int getTextSpanIndex() const { return m_textSpanIndex; }

private:
    int m_textSpanIndex = -1;
};

#endif // SVG_DRAW_GROUP_ELEMENT_H

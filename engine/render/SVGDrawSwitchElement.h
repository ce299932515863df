// The switch element: renders the first of its element children that
// passes its own conditional-processing tests, by disabling all others
// (the disabled-by-ancestor bit) and enabling that one.
#ifndef SVG_DRAW_SWITCH_ELEMENT_H
#define SVG_DRAW_SWITCH_ELEMENT_H

#include "SVGDrawContainerElement.h"

class SVGDrawSwitchElement : public SVGDrawContainerElement {
public:
    explicit SVGDrawSwitchElement(const SVGElementArguments& arguments);
    SVGDrawSwitchElement(const SVGDrawSwitchElement& other) = default;

    int getClass() const override { return 61; }
    XPNode* cloneNodeShallow() const override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    void setDisableFlags(unsigned int clear, unsigned int set) override;
    void setElementChanged(bool changed, bool notifyParent) override;
    // A child's change may change which child renders.
    void childElementChanged(const SVGInt16Rect& area) override;

    const SVGMatrix* getSwitchTransform() const { return getTransform(kAnimatedValues); }
    // Applies the bits and chooses the child to render again; true when
    // some child's disabled state changed.
    bool childElementStatusChangedWhileSettingDisableFlags(unsigned int clear, unsigned int set);

protected:
    bool disablesWholeSubtree() const override { return false; }
};

#endif // SVG_DRAW_SWITCH_ELEMENT_H

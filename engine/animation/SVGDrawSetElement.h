// The set element: holds its attribute at the `to` value for the whole
// interval, always replacing the value below it. Without `to` it sets
// nothing.
#ifndef SVG_DRAW_SET_ELEMENT_H
#define SVG_DRAW_SET_ELEMENT_H

#include "CAnimationElement.h"

class SVGDrawSetElement : public CAnimationElement {
public:
    explicit SVGDrawSetElement(const SVGElementArguments& arguments)
        : CAnimationElement(arguments, kAnimatorKindAnimate)
    {
    }
    SVGDrawSetElement(const SVGDrawSetElement& other) = default;

    int getClass() const override { return 99; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawSetElement(*this); }

    void updateSettings(const CParentLink* link) override;
    void updateAnimatorInterval(long time, bool discrete) override;
    void setTarget() override;
};

#endif // SVG_DRAW_SET_ELEMENT_H

// The animateColor element: interpolates a colour attribute or property,
// asking the target for a colour animator.
#ifndef SVG_DRAW_ANIMATE_COLOR_ELEMENT_H
#define SVG_DRAW_ANIMATE_COLOR_ELEMENT_H

#include "CAnimationPlusElement.h"

class SVGDrawAnimateColorElement : public CAnimationPlusElement {
public:
    explicit SVGDrawAnimateColorElement(const SVGElementArguments& arguments)
        : CAnimationPlusElement(arguments, kAnimatorKindColor)
    {
    }
    SVGDrawAnimateColorElement(const SVGDrawAnimateColorElement& other) = default;

    int getClass() const override { return 101; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawAnimateColorElement(*this); }
};

#endif // SVG_DRAW_ANIMATE_COLOR_ELEMENT_H

// The animate element: interpolates any attribute or property the target
// lets the animate element animate.
#ifndef SVG_DRAW_ANIMATE_ELEMENT_H
#define SVG_DRAW_ANIMATE_ELEMENT_H

#include "CAnimationPlusElement.h"

class SVGDrawAnimateElement : public CAnimationPlusElement {
public:
    explicit SVGDrawAnimateElement(const SVGElementArguments& arguments)
        : CAnimationPlusElement(arguments, kAnimatorKindAnimate)
    {
    }
    SVGDrawAnimateElement(const SVGDrawAnimateElement& other) = default;

    int getClass() const override { return 98; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawAnimateElement(*this); }
};

#endif // SVG_DRAW_ANIMATE_ELEMENT_H

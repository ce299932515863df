// The animateTransform element: animates one kind of transform (the type
// attribute: translate, scale, rotate, skewX or skewY) of a transform
// attribute. A to-only animation replaces the value below it only from
// the middle of its interval on.
#ifndef SVG_DRAW_ANIMATE_TRANSFORM_ELEMENT_H
#define SVG_DRAW_ANIMATE_TRANSFORM_ELEMENT_H

#include "CAnimationPlusElement.h"

class SVGDrawAnimateTransformElement : public CAnimationPlusElement {
public:
    enum TransformType : int32_t {
        kTranslate = 1,
        kScale = 2,
        kRotate = 3,
        kSkewX = 4,
        kSkewY = 5
    };

    explicit SVGDrawAnimateTransformElement(const SVGElementArguments& arguments)
        : CAnimationPlusElement(arguments, kAnimatorKindTransform)
    {
        m_entryFlags |= kTransformValued;
    }
    SVGDrawAnimateTransformElement(const SVGDrawAnimateTransformElement& other) = default;

    int getClass() const override { return 102; }
    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawAnimateTransformElement(*this);
    }

    void updateSettings(const CParentLink* link) override;
    void setTarget() override;
    void configureAnimator() override;

    int32_t getTransformType() const;
};

#endif // SVG_DRAW_ANIMATE_TRANSFORM_ELEMENT_H

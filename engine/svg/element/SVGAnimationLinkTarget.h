// What following a link to an animation element asks of it: to begin (or,
// when it has begun, to seek the document to its begin). The animation
// elements implement it; the document's link handling finds them by it.
#ifndef SVG_ANIMATION_LINK_TARGET_H
#define SVG_ANIMATION_LINK_TARGET_H

class SVGAnimationLinkTarget {
public:
    virtual ~SVGAnimationLinkTarget() = default;
    virtual void doLink() = 0;
};

#endif // SVG_ANIMATION_LINK_TARGET_H

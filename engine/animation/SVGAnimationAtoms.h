// Atom ids of the attributes the animation elements read.
#ifndef SVG_ANIMATION_ATOMS_H
#define SVG_ANIMATION_ATOMS_H

// Gives the animation elements fixed integer names for their attributes, which they pass to trait
// readers such as textTrait and enumTrait. The numbers ascend with gaps, so each enumerator states
// its own: one added without a number would silently take its predecessor's plus one.
enum SVGAnimationAtom : int {
    kAnimationAtomAccumulate = 45,
    kAnimationAtomAdditive = 46,
    kAnimationAtomAttributeName = 83,
    kAnimationAtomAttributeNS = 84,
    kAnimationAtomAttributeType = 85,
    kAnimationAtomBegin = 99,
    kAnimationAtomBy = 111,
    kAnimationAtomCalcMode = 112,
    kAnimationAtomDur = 180,
    kAnimationAtomEnd = 189,
    kAnimationAtomFill = 228,
    kAnimationAtomFrom = 257,
    kAnimationAtomHref = 290,
    kAnimationAtomKeySplines = 325,
    kAnimationAtomKeyTimes = 326,
    kAnimationAtomPath = 460,
    kAnimationAtomRepeatCount = 499,
    kAnimationAtomRepeatDur = 501,
    kAnimationAtomRestart = 508,
    kAnimationAtomRotate = 513,
    kAnimationAtomTo = 630,
    kAnimationAtomTransform = 632,
    kAnimationAtomType = 638,
    kAnimationAtomValues = 659,
    kAnimationAtomXLinkHref = 694
};

#endif // SVG_ANIMATION_ATOMS_H

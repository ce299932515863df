#include "SVGDrawAnimateTransformElement.h"

#include "SVGAnimationAtoms.h"

int32_t SVGDrawAnimateTransformElement::getTransformType() const
{
    return enumTrait(kAnimationAtomType, kTranslate);
}

void SVGDrawAnimateTransformElement::updateSettings(const CParentLink* link)
{
    CAnimationPlusElement::updateSettings(link);
    // A to-only transform has no from value to interpolate from: it leaves
    // the value below it showing for the first half of its interval.
    setFlag(kToOnlyTransform, countValues(getValues()) == 0 && textTrait(kAnimationAtomFrom).empty()
                                  && !textTrait(kAnimationAtomTo).empty());
}

void SVGDrawAnimateTransformElement::setTarget()
{
    CAnimationPlusElement::setTarget();
    // An animator kept from before has not heard of a changed type.
    configureAnimator();
}

void SVGDrawAnimateTransformElement::configureAnimator()
{
    if (m_animator)
        m_animator->setInfo(unsigned(getTransformType()));
}

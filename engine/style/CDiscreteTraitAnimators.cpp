#include "CDiscreteTraitAnimators.h"

#include "CTraitContainer.h"

bool CDiscreteTraitAnimator::setInterval(const CParentLink*, const XPString& from,
                                         const XPString& to, unsigned int, AnimationType type)
{
    m_from = from;
    m_to = to;
    m_animationType = type;
    return true;
}

bool CDiscreteTraitAnimator::getBaseValue(const CParentLink*)
{
    const void* animated = nullptr;
    return copyBaseValue(animated);
}

bool CDiscreteTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    if (!m_container || !m_element || !isKnownType(m_animationType))
        return false;
    const bool toEnd = fraction >= 0.5f;
    // A to animation has no from value: the underlying value stays until
    // the to value replaces it.
    if (m_animationType == kAnimationTo && !toEnd)
        return false;
    return m_container->animateValueString(m_element, m_valueOffset, toEnd ? m_to : m_from);
}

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
    return m_container->animateValueString(m_element, m_valueOffset,
                                           fraction < 0.5f ? m_from : m_to);
}

/*
 * Takes the result of an animation to its element's animated value block, which it finds through a
 * container and a byte offset. Each frame enters at applyAnimationDispatcher, which passes the
 * fraction on to the subclass or, for a discrete interval, settles on one end first. The write
 * helpers go through the container, so that the inherit bit is kept in step with the value.
 * Without an element or container those helpers do nothing, which is the state the dummy animator
 * is in.
 */
#include "CTraitAnimator.h"

#include "CTraitContainer.h"
#include "CTraitList.h"
#include "SVGElementValues.h"
#include "SVGTraitElement.h"

CTraitAnimator::CTraitAnimator()
    : m_element(nullptr)
    , m_container(nullptr)
    , m_valueOffset(0)
    , m_animationType(kAnimationFromTo)
    , m_info(0)
{
}

CTraitAnimator::CTraitAnimator(SVGTraitElement* element, const CTraitContainer* container,
                               unsigned int valueOffset)
    : m_element(element)
    , m_container(container)
    , m_valueOffset(valueOffset)
    , m_animationType(kAnimationFromTo)
    , m_info(0)
{
}

CTraitAnimator::~CTraitAnimator() = default;

float CTraitAnimator::getDistance(const SVGTraitElement* element, const CParentLink* link,
                                  const XPString& from, const XPString& to) const
{
    return m_container ? m_container->getDistance(element, link, from, to) : 1.0f;
}

void CTraitAnimator::setRepeatDistance(const CParentLink*, const XPString&)
{
}

void CTraitAnimator::setInfo(unsigned int)
{
}

// The inherit and invalid bits of m_info matter here only when the interval is discrete. Fraction
// 0.5 already belongs to the "to" end: 0.49 applies the "from" end as fraction 0, 0.5 the "to" end
// as fraction 1.
bool CTraitAnimator::applyAnimationDispatcher(const CParentLink* link, float fraction)
{
    if (!(m_info & kInfoDiscrete))
        return applyAnimation(link, fraction);
    const bool toEnd = fraction >= 0.5f;
    const unsigned int inherit = toEnd ? kInfoToInherit : kInfoFromInherit;
    const unsigned int invalid = toEnd ? kInfoToInvalid : kInfoFromInvalid;
    if (m_info & (inherit | invalid))
        return writeEmptyValue((m_info & inherit) != 0);
    return applyAnimation(link, toEnd ? 1.0f : 0.0f);
}

// With from 10, to 30, accumulated 5 and fraction 0.25 the replacing types give 20; over a running
// result of 100 the additive ones give 120. kAnimationTo starts at the running result and leaves
// from and accumulated out: 100 + 0.25 * (30 - 100) = 82.5.
float CTraitAnimator::interpolate(AnimationType type, float running, float from, float to,
                                  float accumulated, float fraction)
{
    switch (type) {
    case kAnimationFromTo:
    case kAnimationFromBy:
        return from + accumulated + fraction * (to - from);
    case kAnimationFromToAdditive:
    case kAnimationFromByAdditive:
    case kAnimationBy:
        return running + from + accumulated + fraction * (to - from);
    case kAnimationTo:
        return running + fraction * (to - running);
    }
    return running;
}

const void* CTraitAnimator::animatedValue() const
{
    if (!m_container || !m_element)
        return nullptr;
    const CTraitList& list = m_element->getTraitList();
    const SVGElementValues* animated = list.getValuesBlock(kAnimatedValues);
    if (!animated || !list.isValueOffset(m_valueOffset, m_container->getTraitValueByteSize()))
        return nullptr;
    return reinterpret_cast<const char*>(animated) + m_valueOffset;
}

bool CTraitAnimator::copyBaseValue(const void*& animated) const
{
    animated = nullptr;
    if (!m_container || !m_element)
        return false;
    const bool changed = m_container->copyBaseValue(m_element);
    // Asked for after the copy, because adding a missing base slot can move the block.
    animated = animatedValue();
    return changed;
}

bool CTraitAnimator::writeAnimatedValue(const void* value) const
{
    // Null is refused here because the container would take it as an order to reset the value.
    if (!m_container || !m_element || !value)
        return false;
    return m_container->animateValueOpaque(m_element, m_valueOffset, value, false);
}

bool CTraitAnimator::writeEmptyValue(bool inherit) const
{
    if (!m_container || !m_element)
        return false;
    return m_container->animateValueOpaque(m_element, m_valueOffset, nullptr, inherit);
}

void CTraitAnimator::setChangedTime(long time) const
{
    if (!m_container || !m_element)
        return;
    CTraitList& list = m_element->getTraitList();
    SVGElementValues* animated = list.getValuesBlock(kAnimatedValues);
    if (animated && list.isValueOffset(m_valueOffset, m_container->getTraitValueByteSize()))
        m_container->setChangedTime(reinterpret_cast<char*>(animated) + m_valueOffset, time);
}

bool CTraitAnimator::traitWantsChangedTime() const
{
    return m_container && m_container->traitWantsChangedTime();
}

bool CTraitAnimator::traitIsDiscrete() const
{
    return m_container && m_container->traitIsDiscrete();
}

float CDummyTraitAnimator::getDistance(const SVGTraitElement*, const CParentLink*, const XPString&,
                                       const XPString&) const
{
    return 1.0f;
}

// Succeeds without recording anything, so m_info stays 0 and the dispatcher goes straight to
// applyAnimation, which reports no change.
bool CDummyTraitAnimator::setInterval(const CParentLink*, const XPString&, const XPString&,
                                      unsigned int, AnimationType)
{
    return true;
}

bool CDummyTraitAnimator::getBaseValue(const CParentLink*)
{
    return false;
}

bool CDummyTraitAnimator::applyAnimation(const CParentLink*, float)
{
    return false;
}

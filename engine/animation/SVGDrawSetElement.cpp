/*
 * Applies one constant value over each interval of a timed element. updateSettings flags an
 * element without a value, setTarget resolves element and attribute, and updateAnimatorInterval
 * passes the value as both ends of the interval, so interpolating between them changes nothing.
 */
#include "SVGDrawSetElement.h"

#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"

namespace {

const long kDefaultAttributeNamespace = 3;

} // namespace

void SVGDrawSetElement::updateSettings(const CParentLink* link)
{
    CAnimationElement::updateSettings(link);
    // Without a value an empty interval would write the trait's default
    // over the underlying value.
    setFlag(kNothingToAnimate, textTrait(kAnimationAtomTo).empty());
}

void SVGDrawSetElement::setTarget()
{
    m_target = findTarget();
    const long ns = enumTrait(kAnimationAtomAttributeNS, int32_t(kDefaultAttributeNamespace));
    const int atom = getNamespaceAtomID(textTrait(kAnimationAtomAttributeName), ns);
    setTrait(atom, SVGAttributeType(enumTrait(kAnimationAtomAttributeType, 0)), true);
}

void SVGDrawSetElement::updateAnimatorInterval(long time, bool)
{
    unsigned iteration = 0;
    setIntervalBeginTime(time, iteration);
    const XPString to = textTrait(kAnimationAtomTo);
    if (to.empty()) {
        setInterval(XPString(), XPString(), kAnimationFromTo, false, iteration, nullptr, false);
        return;
    }
    // Relies on m_keyBegin, which setIntervalBeginTime has to settle first.
    m_keyEnd = SVGTimeSum(m_keyBegin, m_simpleDuration);
    // With a duration of 2000 and an active end of 5000, the interval from 4000 ends at 6000 and
    // may freeze; the one from 2000 ends at 4000 and may not.
    const bool frozen = m_keyEnd >= m_activeEnd && getAnimateFill() == kFillFreeze;
    setInterval(to, to, kAnimationFromTo, false, iteration, nullptr, frozen);
}

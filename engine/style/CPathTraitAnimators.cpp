/*
 * Animates path values through one static running path: getBaseValue loads it, each applyAnimation
 * call changes it in turn and hands it to writeAnimatedValue. setInterval must run first, since it
 * parses both ends and records whether their operations correspond. applyAnimation then either
 * switches the whole path at once or blends it coordinate by coordinate.
 */
#include "CPathTraitAnimators.h"

#include "CPathTraitContainers.h"

SVGPathType CPathTraitAnimator::m_animatedResult;

namespace {

const float kSwitchFraction = 0.5f;

} // namespace

const CPathTraitContainer* CPathTraitAnimator::paths() const
{
    // The cast is unchecked; it relies on the path containers' getTraitAnimator passing themselves
    // as the container.
    return static_cast<const CPathTraitContainer*>(m_container);
}

bool CPathTraitAnimator::sameStructure(const SVGPathType& a, const SVGPathType& b)
{
    if (a.getOpCount() != b.getOpCount() || a.getDataCount() != b.getDataCount())
        return false;
    for (unsigned int i = 0; i < a.getOpCount(); ++i) {
        if (a.getOps()[i] != b.getOps()[i])
            return false;
    }
    return true;
}

bool CPathTraitAnimator::setInterval(const CParentLink*, const XPString& from, const XPString& to,
                                     unsigned int, AnimationType type)
{
    if (!m_container)
        return false;
    m_info = 0;
    m_animationType = type;
    SVGPathType empty;
    // A failed parse does not fail the interval. parsePath leaves its output alone on bad data, so
    // without the reset the path of the previous interval would stay in m_from.
    if (!paths()->parsePath(m_element, from, m_from)) {
        m_from = empty;
        m_info |= kInfoDiscrete | kInfoFromInvalid;
    }
    if (!paths()->parsePath(m_element, to, m_to)) {
        m_to = empty;
        m_info |= kInfoDiscrete | kInfoToInvalid;
    }
    const bool same = sameStructure(m_from, m_to);
    // By and to animations start from the running result instead of m_from, so their structure can
    // only be compared in applyAnimation.
    m_structureDiffers = !same && type != kAnimationBy && type != kAnimationTo;
    // By values add to from values only where the operations correspond.
    if (isFromBy(type) && same) {
        // Makes m_to the absolute end of the interval: a from coordinate of 10 and a by coordinate
        // of 5 give 15.
        float* last = m_to.getMutableData();
        for (unsigned int i = 0; i < m_to.getDataCount(); ++i)
            last[i] += m_from.getData()[i];
    }
    return true;
}

bool CPathTraitAnimator::getBaseValue(const CParentLink*)
{
    return loadBaseValue(m_animatedResult);
}

bool CPathTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    SVGPathType& running = m_animatedResult;
    const AnimationType type = m_animationType;
    if (!isKnownType(type))
        return writeAnimatedValue(&running);
    // The types that add to the running result need its coordinates to
    // correspond to the to value's; the replacing ones never read it.
    const bool readsRunning = !replacesRunningResult(type);
    // Without matching operations nothing can be blended. A to animation below fraction 0.5 leaves
    // the running path as it is, a from-by animation holds its from path, and a by animation gives
    // up.
    if (m_structureDiffers || (readsRunning && !sameStructure(running, m_to))) {
        if (type == kAnimationBy)
            return false;
        if (type == kAnimationFromBy)
            running = m_from;
        else if (fraction >= kSwitchFraction)
            running = m_to;
        else if (type != kAnimationTo)
            running = m_from;
        return writeAnimatedValue(&running);
    }
    // Only a type that replaces the running result can get here with other operations; copying
    // m_to gives it the right operations and room for the coordinates.
    if (!sameStructure(running, m_to))
        running = m_to;
    // A failed copy leaves fewer coordinates, never more.
    const unsigned int count = running.getDataCount() < m_to.getDataCount()
                                   ? running.getDataCount()
                                   : m_to.getDataCount();
    float* r = running.getMutableData();
    const float* from = m_from.getData();
    const float* to = m_to.getData();
    // Guards from[i] below, which could otherwise be read past the end of m_from.
    const bool fromMatches = sameStructure(m_from, m_to);
    for (unsigned int i = 0; i < count; ++i) {
        switch (type) {
        case kAnimationBy:
            r[i] += fraction * to[i];
            break;
        case kAnimationTo:
            // Moves from the running value towards the end: running 10, to 20 and fraction 0.25
            // give 12.5.
            r[i] += fraction * (to[i] - r[i]);
            break;
        default:
            if (fromMatches)
                r[i] = interpolate(type, r[i], from[i], to[i], 0, fraction);
            break;
        }
    }
    return writeAnimatedValue(&running);
}

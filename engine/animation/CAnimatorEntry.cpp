/*
 * Keeps the timing state of one animation and converts a local time into an interpolation
 * fraction. A change that can affect whether or where the entry is sorted goes through
 * setEffectiveTimes or enableAnimation, which report it to the list along with the previous
 * resolved state. setInterval then supplies the values, replace flag and spline on which the next
 * application by the list depends.
 */
#include "CAnimatorEntry.h"

#include <algorithm>
#include <cstring>

#include "CAnimationElement.h"
#include "CAnimatorList.h"
#include "CDocumentAnimatorList.h"
#include "CTimeline.h"
#include "SVGAnimationTimes.h"
#include "SVGKeySpline.h"

unsigned CAnimatorEntry::m_uElementOrder = 0;

CAnimatorEntry::CAnimatorEntry(CAnimationElement* owner)
    : m_owner(owner)
    , m_elementOrder(m_uElementOrder++)
    , m_begin(kSVGTimeIndefinite)
    , m_activeEnd(kSVGTimeIndefinite)
    , m_fillEnd(kSVGTimeIndefinite)
    , m_keyBegin(kSVGTimeIndefinite)
    , m_keyEnd(kSVGTimeIndefinite)
{
}

// Leaves the list before the animator is deleted, because the list calls the animators of the
// entries linked in it.
CAnimatorEntry::~CAnimatorEntry()
{
    if (m_list)
        m_list->removeAnimator(this);
    delete m_animator;
    m_animator = nullptr;
}

bool CAnimatorEntry::isResolved() const
{
    return m_begin != kSVGTimeIndefinite && !(m_entryFlags & kDisabled);
}

bool CAnimatorEntry::isPaused() const
{
    if (!m_timeline || m_timeline->isPaused())
        return true;
    const CDocumentAnimatorList* clock = m_owner->getDocumentClock();
    return clock && clock->mainTimelinePaused();
}

long CAnimatorEntry::localTime(long time) const
{
    return m_timeline ? m_timeline->convertMainToLocal(time) : time;
}

long CAnimatorEntry::documentTime(long local, long now) const
{
    return m_timeline ? m_timeline->convertLocalToMain(local, now) : local;
}

// The smaller entry is applied earlier, so the greater one lands on top: a begin of 2000 goes over
// a begin of 1000. The element order settles the remaining ties.
bool CAnimatorEntry::operator<(const CAnimatorEntry& other) const
{
    const bool motion = (m_entryFlags & kMotion) != 0;
    const bool otherMotion = (other.m_entryFlags & kMotion) != 0;
    if (motion != otherMotion)
        return motion;
    if (m_begin != other.m_begin)
        return m_begin < other.m_begin;
    if (m_beginOrder != other.m_beginOrder)
        return m_beginOrder < other.m_beginOrder;
    return m_elementOrder < other.m_elementOrder;
}

void CAnimatorEntry::setEffectiveTimes(const SVGAnimationTime& begin, const SVGAnimationTime& end,
                                       long fillEnd)
{
    // Must be read before m_begin changes; the list skips an entry that was unresolved before and
    // still is.
    const bool wasResolved = isResolved();
    m_begin = begin.time;
    m_beginOrder = begin.second;
    m_activeEnd = end.time;
    m_endOrder = end.second;
    m_fillEnd = fillEnd;
    // An empty key interval contains no local time, so values chosen for the old times do not pass
    // as current.
    resetInterval();
    if (m_list)
        m_list->theTimesTheyAreAChangin(this, wasResolved);
}

void CAnimatorEntry::setInterval(const XPString& from, const XPString& to, AnimationType type,
                                 bool additive, unsigned iteration, const float* keySpline,
                                 bool frozen)
{
    // Only types with a start value can set kReplace. To-only and by-only intervals build on what
    // lies below, whatever additive says.
    if (type == kAnimationFromTo || type == kAnimationFromBy) {
        if (additive) {
            type = type == kAnimationFromTo ? kAnimationFromToAdditive : kAnimationFromByAdditive;
            m_entryFlags &= ~kReplace;
        } else {
            m_entryFlags |= kReplace;
        }
    } else {
        m_entryFlags &= ~kReplace;
    }
    if (m_animator)
        m_animator->setInterval(nullptr, from, to, iteration, type);
    m_hasKeySpline = keySpline != nullptr;
    if (keySpline)
        std::memcpy(m_keySpline, keySpline, sizeof m_keySpline);
    setFlag(kFrozen, frozen);
}

void CAnimatorEntry::enableAnimation(bool enable)
{
    if (enable && !m_timeline)
        return;
    const bool enabled = !(m_entryFlags & kDisabled);
    // Returning here avoids a needless relinking, which would also reset the key interval.
    if (enable == enabled)
        return;
    const bool wasResolved = isResolved();
    setFlag(kDisabled, !enable);
    if (m_list)
        m_list->theTimesTheyAreAChangin(this, wasResolved);
}

void CAnimatorEntry::markSettingsNeedUpdate()
{
    m_entryFlags |= kSettingsStale;
    if (m_list)
        m_list->markNeedsUpdate();
}

// For a key interval from 1000 to 3000, local time 2500 gives 0.75. With an active end of 2000 it
// gives 0.5, and stays there throughout the fill. An empty or endless interval gives 0.
float CAnimatorEntry::getIntervalFraction(long local) const
{
    if (m_keyEnd == kSVGTimeIndefinite || m_keyEnd <= m_keyBegin)
        return 0;
    const long at = std::min(local, m_activeEnd);
    float fraction =
        float(double(int64_t(at) - m_keyBegin) / double(int64_t(m_keyEnd) - m_keyBegin));
    if (m_hasKeySpline && fraction > 0)
        fraction = evaluateKeySpline(fraction, m_keySpline);
    // Snapping follows the easing, so a spline can shift the moment of the jump.
    if (m_entryFlags & kDiscrete)
        fraction = fraction < 0.5f ? 0.0f : 1.0f;
    return fraction;
}

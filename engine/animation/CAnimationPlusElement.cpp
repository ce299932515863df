/*
 * Prepares a table of key times whenever the settings are updated, then consults it at each sample
 * to choose the pair of values to interpolate. updateSettings fills m_keyTimes or leaves it empty;
 * updateAnimatorInterval looks it up through keyIntervalAt, or spaces the values evenly when the
 * table has fewer than two entries. Table entries count from the start of the simple duration,
 * while m_keyBegin and m_keyEnd are local times. These two must be final before setInterval is
 * called, because the frozen flag is derived from them.
 */
#include "CAnimationPlusElement.h"

#include <cmath>

#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"
#include "SVGObjectArray.h"

namespace {

const int32_t kAdditiveSum = 1;
const int32_t kAccumulateSum = 1;
const long kDefaultAttributeNamespace = 3;

} // namespace

// Both tests are negated so that a NaN, which fails every comparison, leaves at the first one as
// kSVGTimeIndefinite. The cast would be undefined for a NaN or for a value outside the range of
// long.
long CAnimationPlusElement::truncatedTime(double value)
{
    if (!(value < double(kSVGTimeIndefinite)))
        return kSVGTimeIndefinite;
    if (!(value > double(kSVGTimeMinimum)))
        return kSVGTimeMinimum;
    return long(std::trunc(value));
}

// At most one closing empty string is dropped: the entries a, b and an empty one count as 2. An
// empty string further forward still counts, and a null list counts as 0.
unsigned CAnimationPlusElement::countValues(const SVGObjectArray<XPString>* values)
{
    unsigned n = values ? values->getCount() : 0;
    if (n > 0 && (*values)[n - 1].empty())
        --n;
    return n;
}

const SVGObjectArray<XPString>* CAnimationPlusElement::getValues() const
{
    return static_cast<const SVGObjectArray<XPString>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomValues, false));
}

const SVGObjectArray<float>* CAnimationPlusElement::getKeyTimes() const
{
    return static_cast<const SVGObjectArray<float>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomKeyTimes, false));
}

const SVGObjectArray<float>* CAnimationPlusElement::getKeySplines() const
{
    return static_cast<const SVGObjectArray<float>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomKeySplines, false));
}

int32_t CAnimationPlusElement::getCalcMode() const
{
    return enumTrait(kAnimationAtomCalcMode, kCalcModeLinear);
}

bool CAnimationPlusElement::isAdditive() const
{
    return enumTrait(kAnimationAtomAdditive, 0) == kAdditiveSum;
}

bool CAnimationPlusElement::accumulates() const
{
    return enumTrait(kAnimationAtomAccumulate, 0) == kAccumulateSum;
}

void CAnimationPlusElement::setTarget()
{
    m_target = findTarget();
    const long ns = enumTrait(kAnimationAtomAttributeNS, int32_t(kDefaultAttributeNamespace));
    const int atom = getNamespaceAtomID(textTrait(kAnimationAtomAttributeName), ns);
    const auto type = SVGAttributeType(enumTrait(kAnimationAtomAttributeType, 0));
    setTrait(atom, type, getCalcMode() == kCalcModeDiscrete);
}

// The table ends up empty, taken from keyTimes, or paced by distance. Without an animator it is
// left as it was, since the animator is what measures the distances.
void CAnimationPlusElement::updateSettings(const CParentLink* link)
{
    CAnimationElement::updateSettings(link);
    if (!m_animator)
        return;
    const SVGObjectArray<XPString>* values = getValues();
    const unsigned n = countValues(values);
    const int32_t calcMode = getCalcMode();
    const SVGObjectArray<float>* keyTimes = getKeyTimes();
    // Paced mode works out its own times, so missing keyTimes matter only to the other modes. The
    // cleared table is the signal for even spacing.
    if (n == 0 || (calcMode != kCalcModePaced && (!keyTimes || keyTimes->empty()))) {
        m_keyTimes.clear();
        // A lone from does not count as something to animate. The flag keeps the list's applyEntry
        // from running the animator.
        if (n == 0 && textTrait(kAnimationAtomTo).empty() && textTrait(kAnimationAtomBy).empty())
            m_entryFlags |= kNothingToAnimate;
        return;
    }
    if (calcMode != kCalcModePaced) {
        updateKeyTimes(keyTimes, n, calcMode);
        return;
    }
    // Paced: each value's time in proportion to the distance covered.
    const long d = m_simpleDuration;
    // With d = 4000 and three values whose distances are 10 and 30, the total is 40 and the table
    // becomes 0, 1000, 4000.
    m_keyTimes.assign(n, 0);
    float total = 0;
    std::vector<float> distances(n, 0);
    for (unsigned i = 1; i < n; ++i) {
        const float distance = m_animator->getDistance(m_target, link, (*values)[i - 1], (*values)[i]);
        // A NaN, infinite or negative distance counts as 0, so the running sum cannot decrease and
        // the table stays in ascending order.
        distances[i] = std::isfinite(distance) && distance > 0 ? distance : 0;
        total += distances[i];
    }
    // Guards the division. Without a usable total the middle entries stay 0, and keyIntervalAt
    // then settles on the last pair of values for the whole duration.
    if (total > 0 && std::isfinite(total)) {
        float running = 0;
        for (unsigned i = 1; i + 1 < n; ++i) {
            running += distances[i];
            m_keyTimes[i] = truncatedTime(double(running) * double(d) / double(total));
        }
    }
    // Set directly, so that rounding in the float sums cannot move the last key time away from d.
    m_keyTimes[n - 1] = d;
}

// valueCount must be at least 1, because valueCount - 1 serves as an index; updateSettings returns
// earlier for 0. With d = 2000, the key times 0, 0.25, 1 become 0, 500, 2000.
void CAnimationPlusElement::updateKeyTimes(const SVGObjectArray<float>* keyTimes,
                                           unsigned valueCount, int32_t calcMode)
{
    if (!keyTimes || keyTimes->getCount() != valueCount) {
        enableAnimation(false);
        return;
    }
    const long d = m_simpleDuration;
    const bool discrete = hasFlag(kDiscrete);
    // A discrete value holds until the next key time, so n values need n intervals and a closing
    // entry at d: 0, 0.25, 0.5 with d = 2000 become 0, 500, 1000, 2000.
    m_keyTimes.assign(valueCount + (discrete ? 1 : 0), 0);
    // The first key time is not read: every table starts at 0.
    for (unsigned i = 1; i < valueCount; ++i)
        m_keyTimes[i] = truncatedTime(double(d) * double((*keyTimes)[i]));
    if (discrete)
        m_keyTimes[valueCount] = d;
    // findFirstEffectiveAnimator reads this flag to decide whether a frozen entry still needs an
    // update at its end.
    setFlag(kLastKeyTimeAtEnd, m_keyTimes[valueCount - 1] == d);
    const SVGObjectArray<float>* splines = getKeySplines();
    const unsigned splineCount = splines ? splines->getCount() : 0;
    // Each gap between two values takes four numbers, so three values need eight.
    if (calcMode == kCalcModeSpline && splineCount != 4 * (valueCount - 1))
        enableAnimation(false);
}

void CAnimationPlusElement::updateAnimatorInterval(long time, bool discrete)
{
    unsigned iteration = 0;
    setIntervalBeginTime(time, iteration);
    // Saved now because the branches below overwrite m_keyBegin, while every key time is added to
    // this start.
    const long kb = m_keyBegin;
    const long d = m_simpleDuration;
    // The whole simple duration is the key interval unless a list of values narrows it below;
    // from, to and by animations keep it.
    m_keyEnd = SVGTimeSum(kb, d);
    const bool additive = isAdditive();
    const bool freeze = getAnimateFill() == kFillFreeze;
    const SVGObjectArray<XPString>* values = getValues();
    const unsigned n = countValues(values);
    const XPString from = textTrait(kAnimationAtomFrom);
    if (n > 0) {
        XPString first;
        XPString second;
        unsigned m = 0;
        if (d == kSVGTimeIndefinite || n == 1) {
            first = second = (*values)[0];
        } else if (int64_t(kb) + d == time) {
            // The end of a simple duration: the last value, held.
            m_keyBegin = m_keyEnd = time;
            // With equal key bounds getIntervalFraction answers 0, and both values are the same
            // anyway.
            first = second = (*values)[n - 1];
            m = n - 1;
        } else {
            const unsigned intervals = discrete ? n : n - 1;
            if (m_keyTimes.size() >= 2) {
                m = keyIntervalAt(time, kb);
            } else {
                const double position = double(intervals) * double(int64_t(time) - kb) / double(d);
                m = position > 0 ? unsigned(std::min<double>(std::trunc(position), intervals - 1)) : 0;
                // Rounding up makes each bound the first millisecond at which position reaches
                // that interval. With d = 1000 and three intervals, 400 past kb gives position
                // 1.2, so m = 1 and the bounds are 334 and 667; at 333 the position is 0.999 and m
                // is still 0.
                m_keyEnd = SVGTimeSum(
                    kb, truncatedTime((double(m + 1) * d + intervals - 1) / double(intervals)));
                m_keyBegin =
                    SVGTimeSum(kb, truncatedTime((double(m) * d + intervals - 1) / double(intervals)));
            }
            // The table may be longer than the values (a discrete table
            // holds one more entry): never read past the last value.
            if (m > n - 1)
                m = n - 1;
            first = (*values)[m];
            second = discrete || m + 1 >= n ? (*values)[m] : (*values)[m + 1];
        }
        // An interval without four numbers of its own has no spline.
        const float* spline = nullptr;
        const SVGObjectArray<float>* splines = getKeySplines();
        if (getCalcMode() == kCalcModeSpline && m_keyEnd != time && splines
            && splines->getCount() >= 4 * (m + 1))
            spline = splines->begin() + 4 * m;
        // Evaluated after m_keyEnd has been narrowed, so an earlier key interval that ends before
        // the active end is not marked frozen.
        const bool frozen = m_keyEnd >= m_activeEnd && freeze;
        setInterval(first, second, kAnimationFromTo, additive, iteration, spline, frozen);
        return;
    }
    const bool frozen = m_keyEnd >= m_activeEnd && freeze;
    const XPString to = textTrait(kAnimationAtomTo);
    const XPString by = textTrait(kAnimationAtomBy);
    // When both are present, to wins over by. An empty from selects the types without a start
    // value, for which setInterval ignores additive.
    if (!to.empty()) {
        setInterval(from, to, from.empty() ? kAnimationTo : kAnimationFromTo, additive, iteration,
                    nullptr, frozen);
    } else if (!by.empty()) {
        setInterval(from, by, from.empty() ? kAnimationBy : kAnimationFromBy, additive, iteration,
                    nullptr, frozen);
    } else {
        setInterval(XPString(), XPString(), kAnimationFromTo, false, iteration, nullptr, frozen);
    }
}

// Walking down from the last interval lets the later one win among equal key times. The table 0,
// 500, 2000 with kb 1000 and time 1500 gives index 1 and the bounds 1500 and 3000. A time before
// kb gives index 0. With fewer than two entries size() - 2 would wrap, so the caller checks first.
unsigned CAnimationPlusElement::keyIntervalAt(long time, long kb)
{
    unsigned m = unsigned(m_keyTimes.size() - 2);
    while (m > 0 && int64_t(kb) + m_keyTimes[m] > time)
        --m;
    m_keyEnd = SVGTimeSum(kb, m_keyTimes[m + 1]);
    m_keyBegin = SVGTimeSum(kb, m_keyTimes[m]);
    return m;
}

void CAnimationPlusElement::setRepeatParameters(const CParentLink* link)
{
    if (!m_animator)
        return;
    XPString distance;
    // The end value is sought in the same order of precedence as in updateAnimatorInterval:
    // values, to, by. Without accumulation the animator receives an empty string.
    if (accumulates()) {
        const SVGObjectArray<XPString>* values = getValues();
        if (const unsigned n = countValues(values))
            distance = (*values)[n - 1];
        else if (!textTrait(kAnimationAtomTo).empty())
            distance = textTrait(kAnimationAtomTo);
        else
            distance = textTrait(kAnimationAtomBy);
    }
    m_animator->setRepeatDistance(link, distance);
}

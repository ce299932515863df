/*
 * Turns the element's settings into a table of path intervals with key times, then hands the
 * animator one interval at a time together with the stretch of time it covers. updateSettings
 * picks the mode: key points along the path, intervals timed by length, key times or an even
 * split, or, when the interval table is empty, the base class's animation between values.
 * updateAnimatorInterval repeats that choice from m_intervals and m_keyPoints alone, so it depends
 * on updateSettings having run. setTarget supplies the animator and enters the element in the
 * target's transform list.
 */
#include "SVGDrawAnimateMotionElement.h"

#include <algorithm>
#include <cmath>

#include "CAnimationChain.h"
#include "CAnimatorList.h"
#include "CTransformTraitAnimators.h"
#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"
#include "SVGObjectArray.h"

CRotateAngle SVGDrawAnimateMotionElement::getRotate() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomRotate, false);
    return value ? *static_cast<const CRotateAngle*>(value) : CRotateAngle();
}

void SVGDrawAnimateMotionElement::updateSettings(const CParentLink* link)
{
    // The result is acted on only further down, once intervals are known to exist: a rejected list
    // leaves m_keyPoints empty and disables path motion, while motion between plain values carries
    // on.
    const bool keyPointsRead = readKeyPoints();
    m_pathIsOffset = false;
    if (const SVGPathType* path = getPath())
        getIntervals(*path);
    else
        m_intervals.clear();
    // Key points index the motion path however it is given: without a
    // path, the lines through the values (or from, to and by) are one.
    SVGPathType throughValues;
    if (m_intervals.empty() && !m_keyPoints.empty() && pathThroughValues(throughValues))
        getIntervals(throughValues);
    // Without a path the motion goes between points given as values.
    if (m_intervals.empty()) {
        m_keyPoints.clear();
        m_pathIsOffset = false;
        CAnimationPlusElement::updateSettings(link);
    } else {
        // Bypasses CAnimationPlusElement's own step, because here the path and not the values
        // describes the motion.
        CAnimationElement::updateSettings(link);
    }
    if (auto* motion = dynamic_cast<CMotionAnimator*>(m_animator))
        motion->setRotation(getRotate());
    if (m_intervals.empty())
        return;
    // A path with at least one interval is enough to animate, whatever the base settings left in
    // this flag.
    setFlag(kNothingToAnimate, false);
    const int32_t calcMode = getCalcMode();
    const SVGObjectArray<float>* keyTimes = getKeyTimes();
    if (!keyPointsRead) {
        enableAnimation(false);
        return;
    }
    if (!m_keyPoints.empty()) {
        // Key points come one for each key time, whatever the path's
        // intervals, and pace the motion whatever the calcMode (paced
        // too, the default, which would otherwise leave them unused).
        if (!keyTimes || keyTimes->getCount() != m_keyPoints.size()) {
            m_keyPoints.clear();
            enableAnimation(false);
            return;
        }
        updateKeyTimes(keyTimes, unsigned(m_keyPoints.size()), calcMode);
        return;
    }
    if (calcMode == kCalcModePaced) {
        pacedKeyTimes();
        return;
    }
    // N intervals have N + 1 boundaries, so a path of three lines takes four key times. An empty
    // table makes updateAnimatorInterval split the duration evenly.
    if (keyTimes && !keyTimes->empty())
        updateKeyTimes(keyTimes, unsigned(m_intervals.size() + 1), calcMode);
    else
        m_keyTimes.clear();
}

// Lengths 30, 10 and 60 over 2000 ms give the times 0, 600, 800 and 2000. With a total of zero or
// one that is not finite, the inner entries stay 0.
void SVGDrawAnimateMotionElement::pacedKeyTimes()
{
    const size_t n = m_intervals.size();
    const long d = m_simpleDuration;
    m_keyTimes.assign(n + 1, 0);
    double total = 0;
    for (const PathIntervalType& interval : m_intervals)
        total += interval.totalLength;
    if (total > 0 && std::isfinite(total)) {
        double running = 0;
        for (size_t i = 1; i < n; ++i) {
            running += m_intervals[i - 1].totalLength;
            m_keyTimes[i] = truncatedTime(running * double(d) / total);
        }
    }
    // Set directly and not computed from the running sum, so that truncation cannot leave the
    // table short of the duration's end.
    m_keyTimes[n] = d;
}

void SVGDrawAnimateMotionElement::updateAnimatorInterval(long time, bool discrete)
{
    if (m_intervals.empty()) {
        CAnimationPlusElement::updateAnimatorInterval(time, discrete);
        return;
    }
    unsigned iteration = 0;
    setIntervalBeginTime(time, iteration);
    if (!m_keyPoints.empty()) {
        keyPointInterval(time, iteration);
        return;
    }
    // Copied now because m_keyBegin is read again below, after keyIntervalAt, as the start of the
    // key interval and no longer of the simple duration.
    const long kb = m_keyBegin;
    const long d = m_simpleDuration;
    const int64_t n = int64_t(m_intervals.size());
    // The even split of the simple duration: interval f spans
    // [ceil(f d / N), ceil((f + 1) d / N)).
    auto evenBoundary = [&](int64_t f) {
        // Rounding up matches the truncating division that finds f below. With d = 1000 and N = 3
        // the boundaries are 0, 334, 667 and 1000: time 333 gives f = 999 / 1000 = 0, and time 334
        // gives 1002 / 1000 = 1.
        return SVGTimeSum(kb, long((f * d + n - 1) / n));
    };
    int64_t f = 0;
    long keyBegin = kb;
    long keyEnd = kSVGTimeIndefinite;
    if (d == kSVGTimeIndefinite) {
        f = 0;
    } else if (int64_t(kb) + d == time || d <= 0) {
        // The end of a simple duration: the end of the last interval.
        f = n - 1;
        keyEnd = time;
        keyBegin = m_keyTimes.size() > size_t(n) ? SVGTimeSum(kb, m_keyTimes[size_t(n - 1)])
                                                  : evenBoundary(n - 1);
        keyBegin = std::min(keyBegin, keyEnd);
    } else if (m_keyTimes.size() >= 2) {
        // The table has one more entry than there are intervals, so the index is held to the last
        // interval.
        f = std::min<int64_t>(keyIntervalAt(time, kb), n - 1);
        keyBegin = m_keyBegin;
        keyEnd = m_keyEnd;
    } else {
        // Taken in 64 bits: N (t - kb) overflows 32.
        f = std::clamp<int64_t>(n * (int64_t(time) - kb) / d, 0, n - 1);
        keyEnd = evenBoundary(f + 1);
        keyBegin = evenBoundary(f);
    }
    const float* spline = nullptr;
    const SVGObjectArray<float>* splines = getKeySplines();
    // Each interval owns four numbers, so f = 2 needs at least twelve. At the end of the simple
    // duration keyEnd equals time and no easing applies.
    if (getCalcMode() == kCalcModeSpline && keyEnd != time && splines
        && int64_t(splines->getCount()) >= 4 * (f + 1))
        spline = splines->begin() + 4 * f;
    const bool frozen = getAnimateFill() == kFillFreeze && keyEnd >= m_activeEnd;
    setPathInterval(keyBegin, keyEnd, m_path, m_intervals[size_t(f)], iteration,
                    addsToUnderlying(), spline, frozen);
}

void SVGDrawAnimateMotionElement::setPathInterval(long keyBegin, long keyEnd,
                                                  const SVGPathType& path,
                                                  const PathIntervalType& interval,
                                                  unsigned iteration, bool additive,
                                                  const float* spline, bool frozen,
                                                  float rangeFrom, float rangeTo)
{
    // Both the plain and the key point route end here. The entry keeps the times and flags, while
    // the animator gets the geometry and the part of the interval to cover.
    m_keyBegin = keyBegin;
    m_keyEnd = keyEnd;
    setFlag(kReplace, !additive);
    if (auto* motion = dynamic_cast<CMotionAnimator*>(m_animator)) {
        motion->setPathInterval(path, interval, iteration,
                                additive ? kAnimationBy : kAnimationFromTo);
        motion->setPathRange(rangeFrom, rangeTo);
    }
    m_hasKeySpline = spline != nullptr;
    if (spline)
        std::copy(spline, spline + 4, m_keySpline);
    setFlag(kFrozen, frozen);
}

void SVGDrawAnimateMotionElement::setTarget()
{
    setFlag(kDiscrete, getCalcMode() == kCalcModeDiscrete);
    SVGElementImpl* target = findTarget();
    // Already in the right list for the same target: only the position may have changed, so the
    // existing animator is kept.
    if (m_list && target == m_target && m_list->getTarget() == target
        && m_list->getAttribute() == kAnimationAtomTransform) {
        m_list->adjustAnimatorPosition(this);
        // The list re-enabled the entry before its settings were read.
        if (!m_animator)
            enableAnimation(false);
        return;
    }
    delete m_animator;
    // Nulled at once because the early returns below leave the element without an animator, which
    // setRepeatParameters tests for.
    m_animator = nullptr;
    if (m_list)
        m_list->removeAnimator(this);
    m_target = target;
    CAnimationChain* chain = CAnimationChain::of(getSVGOwnerDocument());
    if (!chain)
        return;
    if (target) {
        CTraitList& traits = target->getTraitList();
        SVGElementValues* values = traits.prepareForAnimation(target);
        if (!traits.isAnimated())
            return;
        // The motion goes into the trait that receives it, the transform.
        m_animator = traits.getMotionAnimator(target, values, 0);
        if (m_animator)
            configureAnimator();
    }
    // An element without a target or an animator is entered in the list as well, and is then
    // disabled below.
    chain->addAnimatorToList(target, kAnimationAtomTransform, kSVGAttributeTypeXML, this);
    setFlag(kKeyPoint, false);
    // A target that cannot move has nothing to animate.
    if (!m_animator)
        enableAnimation(false);
}

bool SVGDrawAnimateMotionElement::getPathEnd(float& x, float& y) const
{
    // The caller must have checked that there is at least one interval.
    const PathIntervalType& last = m_intervals.back();
    const float* data = m_path.getData();
    const unsigned count = m_path.getDataCount();
    if (last.pieces && last.pieceCount > 0) {
        const PathIntervalPiece& piece = last.pieces[last.pieceCount - 1];
        // The coefficients run from the cubic term to the constant, so their sum is the curve at
        // parameter 1, its end.
        x = piece.x[0] + piece.x[1] + piece.x[2] + piece.x[3];
        y = piece.y[0] + piece.y[1] + piece.y[2] + piece.y[3];
        return true;
    }
    if (last.opIndex >= m_path.getOpCount())
        return false;
    // A line's data is its end point. A closepath has none of its own and ends where its subpath
    // started.
    unsigned at = m_path.getDataIndexOfOp(last.opIndex);
    if (m_path.getOps()[last.opIndex] == kPathOpClosePath)
        at = m_path.getSubpathStartingDataIndex(last.opIndex);
    // Testing at against count first keeps the unsigned subtraction from wrapping.
    if (!data || at >= count || count - at < 2)
        return false;
    x = data[at];
    y = data[at + 1];
    return true;
}

void SVGDrawAnimateMotionElement::setRepeatParameters(const CParentLink* link)
{
    if (!m_animator)
        return;
    if (!accumulates()) {
        m_animator->setRepeatDistance(link, XPString());
        return;
    }
    if (m_intervals.empty()) {
        CAnimationPlusElement::setRepeatParameters(link);
        return;
    }
    float x = 0;
    float y = 0;
    auto* motion = dynamic_cast<CMotionAnimator*>(m_animator);
    // The path's end point is the distance handed over for one repeat; if no end can be read,
    // nothing is set.
    if (motion && getPathEnd(x, y))
        motion->setRepeatDistance(x, y);
}

void SVGDrawAnimateMotionElement::childElementChanged(const SVGInt16Rect& area)
{
    CAnimationPlusElement::childElementChanged(area);
    // Only marks the settings; the path itself is read when updateSettings next runs.
    markSettingsNeedUpdate();
}

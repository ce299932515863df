// Motion paced by keyPoints: each key time names how far along the whole
// path (a share of its length) the motion is, and between key times the
// motion runs evenly along the path from one such point to the next,
// across as many of the path's intervals as lie between them. The motion
// animator follows one interval at a time, so the key interval is cut
// where the motion passes from one path interval to the next. Without a
// path, the points of values, from, to and by make one of lines for the
// key points to index.
#include <algorithm>
#include <cmath>
#include <vector>

#include "SVGDrawAnimateMotionElement.h"
#include "CTransformTraitAnimators.h"
#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"
#include "SVGObjectArray.h"
#include "StringTokenizer.h"
#include "XPStringUtils.h"

namespace {

const char kKeyPointsName[] = "keyPoints";

// The path interval holding the distance `at` along the path, and where it
// starts. A distance on a boundary belongs to the interval the motion goes
// into: the later one moving forwards, the earlier one moving back.
size_t intervalAt(const std::vector<PathIntervalType>& intervals, double at, bool forwards,
                  double& start)
{
    start = 0;
    for (size_t i = 0; i + 1 < intervals.size(); ++i) {
        const double end = start + double(intervals[i].totalLength);
        if (forwards ? at < end : at <= end)
            return i;
        start = end;
    }
    return intervals.size() - 1;
}

// `value` as a share of the interval from `start` of `length`. A stretch's
// ends may lie a little outside its interval (they are whole
// milliseconds), though every instant sampled in it lies inside: the
// share is not clamped, so that the motion stays even.
float shareOf(double value, double start, double length)
{
    if (!(length > 0))
        return 0;
    return float((value - start) / length);
}

// A motion value: x [y], y 0 when left out.
bool parsePoint(const XPString& text, float point[2])
{
    float parameters[3];
    if (!CTransformTraitAnimator::parseParameters(text, CTransformTraitAnimator::kTranslate, 2,
                                                  parameters))
        return false;
    point[0] = parameters[0];
    point[1] = parameters[1];
    return true;
}

} // namespace

bool SVGDrawAnimateMotionElement::pathThroughValues(SVGPathType& path)
{
    std::vector<float> points;
    float point[2];
    const SVGObjectArray<XPString>* values = getValues();
    if (const unsigned n = countValues(values)) {
        for (unsigned i = 0; i < n; ++i) {
            if (!parsePoint((*values)[i], point))
                return false;
            points.insert(points.end(), point, point + 2);
        }
    } else {
        const XPString from = textTrait(kAnimationAtomFrom);
        const XPString to = textTrait(kAnimationAtomTo);
        const XPString by = textTrait(kAnimationAtomBy);
        float start[2] = {0, 0};
        if (!from.empty() && !parsePoint(from, start))
            return false;
        if (!to.empty()) {
            if (from.empty() || !parsePoint(to, point))
                return false;
        } else {
            if (!parsePoint(by, point))
                return false;
            point[0] += start[0];
            point[1] += start[1];
        }
        points = {start[0], start[1], point[0], point[1]};
        m_pathIsOffset = from.empty();
    }
    const unsigned count = unsigned(points.size() / 2);
    return count >= 2 && path.assignPolyline(points.data(), count, false);
}

bool SVGDrawAnimateMotionElement::readKeyPoints()
{
    m_keyPoints.clear();
    const XPString text = getAttribute(XPString(kKeyPointsName));
    StringTokenizer items(text, XPString(";"));
    std::vector<float> points;
    while (items.hasMoreTokens()) {
        const XPString item = items.nextTokenStripLeadingAndTrailingWhitespace();
        // A list written with a closing ";" ends there.
        if (item.empty() && !items.hasMoreTokens() && !points.empty())
            break;
        const float point = XPStringUtils::parseNumber(item, -1);
        if (!(point >= 0 && point <= 1))
            return false;
        points.push_back(point);
    }
    m_keyPoints.swap(points);
    return true;
}

void SVGDrawAnimateMotionElement::keyPointInterval(long time, unsigned iteration)
{
    const long kb = m_keyBegin;
    const long d = m_simpleDuration;
    const size_t count = m_keyPoints.size();
    double total = 0;
    for (const PathIntervalType& interval : m_intervals)
        total += double(interval.totalLength);
    if (!std::isfinite(total))
        total = 0;

    // The stretch of time [windowBegin, windowEnd) set on the entry, and
    // the path shares the motion is at at its two ends.
    long windowBegin = kb;
    long windowEnd = kSVGTimeIndefinite;
    double from = m_keyPoints[0];
    double to = from;
    unsigned m = 0;
    bool wholeKeyInterval = false;
    if (d == kSVGTimeIndefinite || m_keyTimes.size() < 2) {
        // The first point, held (also the only one).
    } else if (int64_t(kb) + d == time) {
        // The end of a simple duration: the last point.
        windowBegin = windowEnd = time;
        from = to = m_keyPoints[count - 1];
    } else {
        m = keyIntervalAt(time, kb);
        const long keyBegin = m_keyBegin;
        const long keyEnd = m_keyEnd;
        const size_t first = std::min<size_t>(m, count - 1);
        const double p0 = m_keyPoints[first];
        const double p1 = hasFlag(kDiscrete) || first + 1 >= count ? p0 : m_keyPoints[first + 1];
        windowBegin = keyBegin;
        windowEnd = keyEnd;
        from = to = p0;
        if (keyEnd <= time) {
            // Past the last key time before the end: its point, held.
            windowEnd = SVGTimeSum(kb, d);
            from = to = m_keyPoints[count - 1];
        } else if (p1 != p0 && total > 0) {
            const double span = double(int64_t(keyEnd) - keyBegin);
            auto shareAt = [&](long t) { return p0 + double(int64_t(t) - keyBegin) / span * (p1 - p0); };
            auto timeAt = [&](double distance) {
                return double(keyBegin) + (distance / total - p0) / (p1 - p0) * span;
            };
            const bool forwards = p1 > p0;
            double start = 0;
            const size_t k = intervalAt(m_intervals, shareAt(time) * total, forwards, start);
            const double end = start + double(m_intervals[k].totalLength);
            const double enters = timeAt(forwards ? start : end);
            const double leaves = timeAt(forwards ? end : start);
            // Every whole millisecond before the stretch's end lies on the
            // interval: the end is the last one that does not, at least
            // the next millisecond.
            windowBegin = long(std::clamp(std::floor(enters), double(keyBegin), double(time)));
            windowEnd = long(std::clamp(std::floor(leaves), double(time) + 1, double(keyEnd)));
            wholeKeyInterval = windowBegin == keyBegin && windowEnd == keyEnd;
            from = shareAt(windowBegin);
            to = shareAt(windowEnd);
        }
    }

    // The middle of the stretch lies inside its interval (a point held on
    // a boundary is the start of the later one).
    double start = 0;
    const size_t k = intervalAt(m_intervals, (from + to) / 2 * total, true, start);
    const double length = double(m_intervals[k].totalLength);
    // The easing of a key interval holds only where one path interval
    // spans it; where the motion crosses intervals it runs evenly.
    const float* spline = nullptr;
    const SVGObjectArray<float>* splines = getKeySplines();
    if (getCalcMode() == kCalcModeSpline && wholeKeyInterval && splines
        && splines->getCount() >= 4 * (m + 1))
        spline = splines->begin() + 4 * m;
    const bool frozen = getAnimateFill() == kFillFreeze && windowEnd >= m_activeEnd;
    setPathInterval(windowBegin, windowEnd, m_path, m_intervals[k], iteration, addsToUnderlying(),
                    spline, frozen, shareOf(from * total, start, length),
                    shareOf(to * total, start, length));
}

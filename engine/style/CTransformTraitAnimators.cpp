/*
 * Turns animated transform parameters, or a point moving along a line or path, into a matrix,
 * multiplies it into one running matrix and writes that out as the animated value. getBaseValue or
 * setIdentity has to give the running matrix its starting state, because applyAnimation only
 * multiplies onto it. An interval is prepared in order: kind or rotation, repeat distance, then
 * setInterval or setPathInterval; after that applyAnimation needs just a fraction. The motion
 * class shares the base's parser and running matrix but works out position and direction itself.
 */
#include "CTransformTraitAnimators.h"

#include <cmath>

#include "SVGElementConverters.h"
#include "StringTokenizer.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPStringUtils.h"

// Static, so the animators share it and each one builds on what the last left. Work on one
// element's transform has to finish before another's starts, or the two would mix.
SVGMatrix CTransformTraitAnimator::m_animatedResult = {1, 0, 0, 1, 0, 0};

namespace {

const float kSwitchFraction = 0.5f;
const double kDegree = 3.14159265358979323846 / 180.0;
// Each curve piece maps sixteenths of its length to its parameter.
const int kLengthSteps = 16;

float angleOf(const XPString& text)
{
    return SVGElementConverters::get().getAngleFromString(text, 0);
}

// tan of the angle in degrees; 0 (no skew) where the cosine is exactly 0.
float skewOf(float degrees)
{
    const double c = std::cos(degrees * kDegree);
    if (c == 0)
        return 0;
    return float(std::sin(degrees * kDegree) / c);
}

} // namespace

CTransformTraitAnimator::CTransformTraitAnimator(SVGTraitElement* element,
                                                 const CTraitContainer* container,
                                                 unsigned int valueOffset)
    : CTraitAnimator(element, container, valueOffset)
    , m_kind(kTranslate)
    , m_parameterCount(2)
    , m_from{0, 0, 0}
    , m_to{0, 0, 0}
    , m_repeatDistance{0, 0, 0}
    , m_accumulated{0, 0, 0}
{
}

// The kind decides how many numbers the parser accepts, so set it before passing in any text. A
// kind outside the known ones takes one number and yields the identity matrix.
void CTransformTraitAnimator::setInfo(unsigned int kind)
{
    m_kind = kind;
    m_parameterCount = kind == kTranslate || kind == kScale ? 2 : kind == kRotate ? 3 : 1;
}

bool CTransformTraitAnimator::parseNumberList(const XPString& text, float* out) const
{
    return parseParameters(text, m_kind, m_parameterCount, out);
}

// Clears out first, so omitted values read as 0 ("5" as a translate gives 5, 0) and a failed parse
// leaves zeros, not old values. Fails on an empty list or on more than parameterCount values.
bool CTransformTraitAnimator::parseParameters(const XPString& text, uint32_t kind,
                                              uint32_t parameterCount, float* out)
{
    out[0] = out[1] = out[2] = 0;
    StringTokenizer tokens(text, XPAtom::atom(kTraitAtomCommaAndBlanks));
    XPString parts[3];
    unsigned int count = 0;
    while (tokens.hasMoreTokens()) {
        const XPString token = tokens.nextToken();
        if (token.empty())
            continue;
        // The test against 3 also keeps the write below inside parts, whatever parameterCount is.
        if (count == parameterCount || count == 3)
            return false;
        parts[count++] = token;
    }
    if (count == 0)
        return false;
    switch (kind) {
    case kRotate:
    case kSkewX:
    case kSkewY:
        out[0] = angleOf(parts[0]);
        break;
    default:
        out[0] = XPStringUtils::parseNumber(parts[0], 0);
        break;
    }
    for (unsigned int i = 1; i < count; ++i)
        out[i] = XPStringUtils::parseNumber(parts[i], 0);
    // A single scale factor applies to both axes: "2" becomes 2, 2 and not 2, 0, which would
    // flatten the shape.
    if (kind == kScale && count == 1)
        out[1] = out[0];
    return true;
}

// Distance between two values in the terms of the kind; 1 when either can't be parsed. Rotation
// treats angle and centre as one vector: from "0 0 0" to "30 40 0" is 50.
float CTransformTraitAnimator::getDistance(const SVGTraitElement*, const CParentLink*,
                                           const XPString& from, const XPString& to) const
{
    float a[3];
    float b[3];
    if (!parseNumberList(from, a) || !parseNumberList(to, b))
        return 1;
    const double dx = std::fabs(double(a[0]) - b[0]);
    const double dy = std::fabs(double(a[1]) - b[1]);
    const double dz = std::fabs(double(a[2]) - b[2]);
    switch (m_kind) {
    case kTranslate:
        return float(std::sqrt(dx * dx + dy * dy));
    case kScale:
        return float(dx > dy ? dx : dy);
    case kRotate:
        return float(std::sqrt(dx * dx + dy * dy + dz * dz));
    case kSkewX:
    case kSkewY:
        return float(dx);
    default:
        return 1;
    }
}

// Text that is empty or can't be parsed means no build-up between repeats. Call it before
// setInterval, which multiplies this distance by the iteration.
void CTransformTraitAnimator::setRepeatDistance(const CParentLink*, const XPString& text)
{
    if (text.empty() || !parseNumberList(text, m_repeatDistance))
        m_repeatDistance[0] = m_repeatDistance[1] = m_repeatDistance[2] = 0;
}

bool CTransformTraitAnimator::setInterval(const CParentLink*, const XPString& from,
                                          const XPString& to, unsigned int iteration,
                                          AnimationType type)
{
    m_animationType = type;
    // A to animation has no from value of its own.
    if (!parseNumberList(to, m_to) || (!parseNumberList(from, m_from) && type != kAnimationTo))
        return false;
    // For from-by, m_to arrives as an offset and becomes an end value: from 10 by 5 ends at 15.
    // With a repeat distance of 20, iteration 2 starts 40 further on. If a to animation's from
    // didn't parse, m_from is zero here.
    for (int i = 0; i < 3; ++i) {
        if (isFromBy(type))
            m_to[i] += m_from[i];
        m_accumulated[i] = float(iteration) * m_repeatDistance[i];
    }
    return true;
}

bool CTransformTraitAnimator::getBaseValue(const CParentLink*)
{
    return loadBaseValue(m_animatedResult);
}

bool CTransformTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    if (!isKnownType(m_animationType))
        return writeRunningResult();
    const bool to = m_animationType == kAnimationTo;
    // A to animation jumps instead of blending: before the halfway point it adds nothing, and from
    // there on its full m_to is used, without the accumulated part.
    if (to && fraction < kSwitchFraction)
        return writeRunningResult();
    float parameters[3];
    // Example: from 10 to 30 with 40 accumulated, at fraction 0.25, gives 10 + 40 + 5 = 55.
    for (int i = 0; i < 3; ++i) {
        parameters[i] =
            to ? m_to[i] : m_from[i] + m_accumulated[i] + fraction * (m_to[i] - m_from[i]);
    }
    m_animatedResult.concat(matrixOf(parameters));
    return writeRunningResult();
}

SVGMatrix CTransformTraitAnimator::matrixOf(const float p[3]) const
{
    switch (m_kind) {
    case kTranslate:
        return SVGMatrix{1, 0, 0, 1, p[0], p[1]};
    case kScale:
        return SVGMatrix{p[0], 0, 0, p[1], 0, 0};
    // Turning 90 degrees about (10, 0) gives e = 10 and f = -10, which maps (10, 0) back onto
    // itself.
    case kRotate: {
        const double c = std::cos(p[0] * kDegree);
        const double s = std::sin(p[0] * kDegree);
        const double cx = p[1];
        const double cy = p[2];
        // Around the centre: translate it to the origin, turn, and back.
        return SVGMatrix{float(c), float(s), float(-s), float(c), float(cx - c * cx + s * cy),
                         float(cy - s * cx - c * cy)};
    }
    case kSkewX:
        return SVGMatrix{1, 0, skewOf(p[0]), 1, 0, 0};
    case kSkewY:
        return SVGMatrix{1, skewOf(p[0]), 0, 1, 0, 0};
    default:
        return SVGMatrix{1, 0, 0, 1, 0, 0};
    }
}

bool CTransformTraitAnimator::writeRunningResult() const
{
    return writeAnimatedValue(&m_animatedResult);
}

// Returns whether the matrix changed, so false means it was the identity already.
bool CTransformTraitAnimator::setIdentity()
{
    if (m_animatedResult == SVGMatrix{1, 0, 0, 1, 0, 0})
        return false;
    m_animatedResult.makeIdentity();
    return true;
}

// Uses the same threshold as the to case in applyAnimation; the two have to change together, or
// the old value would be replaced at a different moment than the new one is applied.
bool CTransformTraitAnimator::replacesValue(float fraction)
{
    return fraction >= kSwitchFraction;
}

// The base constructor leaves the kind at translate with two parameters, which is what lets
// parseNumberList read "x y" points here.
CMotionAnimator::CMotionAnimator(SVGTraitElement* element, const CTraitContainer* container,
                                 unsigned int valueOffset)
    : CTransformTraitAnimator(element, container, valueOffset)
    , m_rotation{1, 0, 0, 1, 0, 0}
{
}

// Call before preparing an interval: it resets m_rotation and would wipe a direction already
// worked out there. Only a fixed angle is turned into a matrix here; other modes start from the
// identity.
void CMotionAnimator::setRotation(const CRotateAngle& angle)
{
    m_rotateMode = angle.kind;
    m_angle = angle.angle;
    m_rotation.makeIdentity();
    if (m_rotateMode == CRotateAngle::kAngle && m_angle != 0) {
        const double c = std::cos(m_angle * kDegree);
        const double s = std::sin(m_angle * kDegree);
        m_rotation = SVGMatrix{float(c), float(s), float(-s), float(c), 0, 0};
    }
}

void CMotionAnimator::setRepeatDistance(const CParentLink* link, const XPString& text)
{
    CTransformTraitAnimator::setRepeatDistance(link, text);
}

void CMotionAnimator::setRepeatDistance(float dx, float dy)
{
    m_repeatDistance[0] = dx;
    m_repeatDistance[1] = dy;
    m_repeatDistance[2] = 0;
}

void CMotionAnimator::turnTowards(double dx, double dy, bool keepWhenZero)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) {
        if (!keepWhenZero)
            m_rotation.makeIdentity();
        return;
    }
    double c = dx / length;
    double s = dy / length;
    // Negating both cosine and sine is a half turn.
    if (m_rotateMode == CRotateAngle::kAutoReverse) {
        c = -c;
        s = -s;
    }
    m_rotation = SVGMatrix{float(c), float(s), float(-s), float(c), 0, 0};
}

bool CMotionAnimator::setInterval(const CParentLink*, const XPString& from, const XPString& to,
                                  unsigned int iteration, AnimationType type)
{
    m_animationType = type;
    m_pathMode = false;
    m_curve = false;
    float first[3];
    float last[3];
    if (!parseNumberList(from, first) || !parseNumberList(to, last))
        return false;
    m_start[0] = first[0];
    m_start[1] = first[1];
    m_end[0] = last[0];
    m_end[1] = last[1];
    if (rotatesAutomatically())
        turnTowards(double(m_end[0]) - m_start[0], double(m_end[1]) - m_start[1], false);
    for (int i = 0; i < 3; ++i)
        m_accumulated[i] = float(iteration) * m_repeatDistance[i];
    return true;
}

bool CMotionAnimator::setPathInterval(const SVGPathType& path, const PathIntervalType& interval,
                                      unsigned int iteration, AnimationType type)
{
    m_animationType = type;
    m_pathMode = true;
    m_curve = false;
    m_rangeFrom = 0;
    m_rangeTo = 1;
    m_path = path;
    m_interval = interval;
    for (int i = 0; i < 3; ++i)
        m_accumulated[i] = float(iteration) * m_repeatDistance[i];
    const float* data = m_path.getData();
    const unsigned int count = m_path.getDataCount();
    const unsigned int start = m_interval.dataIndex;
    // start is compared with count first because the unsigned subtraction would wrap otherwise.
    // Two values must remain, x and y.
    if (m_interval.opIndex >= m_path.getOpCount() || start >= count || count - start < 2)
        return false;
    m_start[0] = data[start];
    m_start[1] = data[start + 1];
    switch (m_path.getOps()[m_interval.opIndex]) {
    case kPathOpLineTo: {
        // The line's own point: after a close the line starts from the
        // subpath's start, which is not the value before it.
        const unsigned int end = m_path.getDataIndexOfOp(m_interval.opIndex);
        if (end >= count || count - end < 2)
            return false;
        m_end[0] = data[end];
        m_end[1] = data[end + 1];
        break;
    }
    case kPathOpClosePath: {
        const unsigned int subpath = m_path.getSubpathStartingDataIndex(m_interval.opIndex);
        if (subpath >= count || count - subpath < 2)
            return false;
        m_end[0] = data[subpath];
        m_end[1] = data[subpath + 1];
        break;
    }
    case kPathOpCurveTo:
    case kPathOpArcCurveTo:
        if (!m_interval.pieces || m_interval.pieceCount == 0)
            return false;
        // A curve's direction changes along the way, so pointOnCurve sets the rotation for every
        // fraction and no end point is needed.
        m_curve = true;
        return true;
    default:
        return false;
    }
    if (rotatesAutomatically())
        turnTowards(double(m_end[0]) - m_start[0], double(m_end[1]) - m_start[1], false);
    return true;
}

// Has to follow setPathInterval, which resets the range to 0..1.
void CMotionAnimator::setPathRange(float from, float to)
{
    m_rangeFrom = from;
    m_rangeTo = to;
}

void CMotionAnimator::pointOnCurve(float fraction, float* x, float* y)
{
    const PathIntervalPiece* pieces = m_interval.pieces;
    const uint32_t count = m_interval.pieceCount;
    // The piece the fraction falls in, by the pieces' shares of the length.
    uint32_t index = count - 1;
    // With shares 0.25 and 0.75, fraction 0.4 falls in the second piece: before is 0.25 and local
    // is 0.15 / 0.75 = 0.2. That is 3.2 sixteenths, so t lies 0.2 of the way from t[3] to t[4].
    float before = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (fraction < before + pieces[i].share) {
            index = i;
            break;
        }
        // The last share is left out so that before stays the start of the last piece, which also
        // takes fractions beyond the sum of the shares.
        if (i + 1 < count)
            before += pieces[i].share;
    }
    const PathIntervalPiece& piece = pieces[index];
    float local = fraction;
    if (count > 1)
        local = piece.share > 0 ? (fraction - before) / piece.share : 0;
    // Written as a negation so that NaN becomes 0 too.
    if (!(local > 0))
        local = 0;
    if (local > 1)
        local = 1;
    const float steps = local * kLengthSteps;
    const int step = int(std::floor(steps));
    float t = 1;
    if (step < kLengthSteps)
        t = piece.t[step] + (steps - float(step)) * (piece.t[step + 1] - piece.t[step]);
    *x = ((piece.x[0] * t + piece.x[1]) * t + piece.x[2]) * t + piece.x[3];
    *y = ((piece.y[0] * t + piece.y[1]) * t + piece.y[2]) * t + piece.y[3];
    if (rotatesAutomatically()) {
        // The derivative of the cubic gives the direction of travel. Where it vanishes, the
        // previous rotation is kept so the object doesn't snap upright for a moment.
        const double dx = (3.0 * piece.x[0] * t + 2.0 * piece.x[1]) * t + piece.x[2];
        const double dy = (3.0 * piece.y[0] * t + 2.0 * piece.y[1]) * t + piece.y[2];
        turnTowards(dx, dy, true);
    }
}

bool CMotionAnimator::applyAnimation(const CParentLink*, float fraction)
{
    float x;
    float y;
    // Maps the fraction into the part of the interval in use: range 0.25 to 0.75 turns 0.2 into
    // 0.35.
    if (m_pathMode)
        fraction = m_rangeFrom + fraction * (m_rangeTo - m_rangeFrom);
    if (m_curve) {
        pointOnCurve(fraction, &x, &y);
    } else {
        x = m_start[0] + fraction * (m_end[0] - m_start[0]);
        y = m_start[1] + fraction * (m_end[1] - m_start[1]);
    }
    // Replacing only e and f turns the object about its own origin first and then moves it to the
    // point, so the rotation doesn't swing the position.
    SVGMatrix motion = m_rotation;
    motion.e = x + m_accumulated[0];
    motion.f = y + m_accumulated[1];
    m_animatedResult.concat(motion);
    return writeRunningResult();
}

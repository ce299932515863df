/*
 * Animates float, integer and rectangle traits by keeping a running result that is loaded from the
 * base value and then updated by each applyAnimation before being written out. The float animator
 * holds the common steps, and the integer one supplies its own reading, writing and running
 * result. Running results are static, shared by all animators of a kind, so getBaseValue and the
 * applyAnimation calls for one trait must not be interleaved with those of another of that kind.
 * For floats, setRepeatDistance has to come before setInterval, which uses the distance.
 */
#include "CNumberTraitAnimators.h"

#include <cmath>
#include <cstdint>

#include "CGeometryTraitContainers.h"
#include "CScalarTraitContainers.h"
#include "CTraitContainerSupport.h"

float CFloatTraitAnimator::m_fAnimatedResult = 0;
float CIntTraitAnimator::m_fAnimatedResult = 0;
SVGRectangle CSVGRectangleTraitAnimator::m_animatedResult = {0, 0, 0, 0};

CFloatTraitAnimator::CFloatTraitAnimator(SVGTraitElement* element,
                                         const CTraitContainer* container,
                                         unsigned int valueOffset)
    : CTraitAnimator(element, container, valueOffset)
    , m_from(0)
    , m_to(0)
    , m_repeatDistance(0)
    , m_accumulated(0)
{
}

void CFloatTraitAnimator::setRepeatDistance(const CParentLink*, const XPString& text)
{
    m_repeatDistance = text.empty() ? 0.0f : parseNumber(text);
}

bool CFloatTraitAnimator::setInterval(const CParentLink*, const XPString& from, const XPString& to,
                                      unsigned int iteration, AnimationType type)
{
    m_from = parseNumber(from);
    m_to = parseNumber(to);
    m_animationType = type;
    // A from-by animation gives an offset as its second value, so from 10 by 5 becomes the
    // interval 10 to 15.
    if (isFromBy(type))
        m_to += m_from;
    // The offset grows with the iteration: with a repeat distance of 10 it is 0 for iteration 0
    // and 20 for iteration 2.
    m_accumulated = float(iteration) * m_repeatDistance;
    return true;
}

bool CFloatTraitAnimator::getBaseValue(const CParentLink*)
{
    const void* value = nullptr;
    const bool changed = copyBaseValue(value);
    // When no base value is delivered, the running result keeps what it held before.
    if (value)
        runningResult() = readNumber(value);
    return changed;
}

bool CFloatTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    float& running = runningResult();
    // The previous running result goes in and is replaced, so several animations applied in turn
    // build on each other's output.
    running = interpolate(m_animationType, running, m_from, m_to, m_accumulated, fraction);
    return writeNumber(running);
}

float CFloatTraitAnimator::parseNumber(const XPString& text) const
{
    // The cast relies on the container being a CFloatTraitContainer; without a container the
    // number is 0.
    return m_container ? static_cast<const CFloatTraitContainer*>(m_container)->parseValue(text)
                       : 0.0f;
}

float CFloatTraitAnimator::readNumber(const void* value) const
{
    return *static_cast<const float*>(value);
}

bool CFloatTraitAnimator::writeNumber(float number) const
{
    return writeAnimatedValue(&number);
}

float& CFloatTraitAnimator::runningResult() const
{
    return m_fAnimatedResult;
}

// Rounds to the nearest integer with halves going up, so 2.5 gives 3 and -2.5 gives -2. NaN and
// out-of-range values are handled first because converting them to int32_t is undefined.
int32_t CIntTraitAnimator::roundedInteger(float value)
{
    if (std::isnan(value))
        return 0;
    // The sum is taken in double because float would round it: 8388609 + 0.5 would become 8388610.
    const double rounded = std::floor(double(value) + 0.5);
    if (rounded <= double(INT32_MIN))
        return INT32_MIN;
    if (rounded >= double(INT32_MAX))
        return INT32_MAX;
    return int32_t(rounded);
}

float CIntTraitAnimator::parseNumber(const XPString& text) const
{
    return float(CTraitContainerSupport::readInteger(text));
}

float CIntTraitAnimator::readNumber(const void* value) const
{
    return float(*static_cast<const int32_t*>(value));
}

bool CIntTraitAnimator::writeNumber(float number) const
{
    // Rounding happens only on the way out; the running result stays a float, so fractions survive
    // between stacked animations.
    const int32_t integer = roundedInteger(number);
    return writeAnimatedValue(&integer);
}

float& CIntTraitAnimator::runningResult() const
{
    return m_fAnimatedResult;
}

bool CSVGRectangleTraitAnimator::setInterval(const CParentLink*, const XPString& from,
                                             const XPString& to, unsigned int,
                                             AnimationType type)
{
    m_from = CSVGRectangleTraitContainer::parseValue(from);
    m_to = CSVGRectangleTraitContainer::parseValue(to);
    m_animationType = type;
    // The second rectangle is an offset in all four components here, so a width of 10 by 5 ends at
    // 15.
    if (isFromBy(type)) {
        m_to.x += m_from.x;
        m_to.y += m_from.y;
        m_to.width += m_from.width;
        m_to.height += m_from.height;
    }
    return true;
}

bool CSVGRectangleTraitAnimator::getBaseValue(const CParentLink*)
{
    return loadBaseValue(m_animatedResult);
}

bool CSVGRectangleTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    SVGRectangle& r = m_animatedResult;
    // Each component is interpolated on its own, with 0 as the accumulated offset, since
    // setInterval ignores the iteration for rectangles.
    r.x = interpolate(m_animationType, r.x, m_from.x, m_to.x, 0, fraction);
    r.y = interpolate(m_animationType, r.y, m_from.y, m_to.y, 0, fraction);
    r.width = interpolate(m_animationType, r.width, m_from.width, m_to.width, 0, fraction);
    r.height = interpolate(m_animationType, r.height, m_from.height, m_to.height, 0, fraction);
    return writeAnimatedValue(&r);
}

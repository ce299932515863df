/*
 * Animates single lengths, pairs of lengths and clip rectangles by turning texts into numeric ends
 * and writing the interpolated result back to the trait. For single lengths and pairs,
 * setRepeatDistance has to come before setInterval, which multiplies the distance by the
 * iteration. getBaseValue then loads the class's static running result, and applyAnimation changes
 * that result in place and writes it out. CAnimatedLength does the arithmetic for one number, so a
 * pair uses two of them and a rectangle builds one per edge on each call.
 */
#include "CLengthTraitAnimators.h"

#include <new>

#include "CGeometryTraitContainers.h"

// These running results are static, so all animators of one class work on the same one. A base
// value loaded for one trait must be applied and written before another trait's base value is
// loaded, or the two mix.
SVGLength CSVGLengthTraitAnimator::m_animatedResult;
SVGLengthPair CSVGLengthPairTraitAnimator::m_animatedResult;
SVGRectType CSVGRectTraitAnimator::m_animatedResult;

namespace {

const float kSwitchFraction = 0.5f;

} // namespace

void CAnimatedLength::setInterval(AnimationType type, unsigned int iteration)
{
    // A keyword's value word holds its number, nothing to add to.
    if (from.unit == kSVGLengthKeyword) {
        accumulated = 0;
        return;
    }
    // For a from-by animation `to` still holds the by value here: from 10 and by 5 make it 15.
    // With different units the sum has no meaning, so `to` stays as parsed.
    if (CTraitAnimator::isFromBy(type) && from.unit == to.unit && to.unit != kSVGLengthKeyword)
        to.value += from.value;
    // With a repeat distance of 15, iteration 2 starts from an offset of 30. The unit is kept
    // beside it so that apply can tell whether the offset still fits the value being written.
    accumulated = float(iteration) * repeatDistance.value;
    lastUnit = repeatDistance.unit;
}

void CAnimatedLength::apply(AnimationType type, SVGLength& running, float fraction,
                            bool switchEnds)
{
    if (!CTraitAnimator::isKnownType(type))
        return;
    // The ends are copied because switching them must not alter `from` and `to`, which later
    // fractions need again.
    SVGLength first = from;
    SVGLength last = to;
    if (switchEnds)
        first = last = fraction < kSwitchFraction ? from : to;
    // A keyword's value is an enum number, so interpolating it would produce some other keyword or
    // none. It is copied unchanged, without any offset.
    if (last.unit == kSVGLengthKeyword) {
        running = last;
        running.isDefault = 0;
        return;
    }
    // The running result and the accumulated offset count in the unit of
    // the value written.
    if (running.unit != last.unit) {
        // There is no conversion between units here: a running 50 percent meeting an end of 20
        // user units restarts as 0 user units.
        running.value = 0;
        running.unit = last.unit;
    }
    // An offset counted in another unit is dropped, and it stays 0 until the next setInterval
    // computes it again.
    if (last.unit != lastUnit) {
        accumulated = 0;
        lastUnit = last.unit;
    }
    running.value =
        CTraitAnimator::interpolate(type, running.value, first.value, last.value, accumulated,
                                    fraction);
    running.isDefault = 0;
}

void CSVGLengthTraitAnimator::setRepeatDistance(const CParentLink*, const XPString& text)
{
    // The empty text is caught here because parseValue would turn it into the trait's default, and
    // a default other than 0 would then add up with each repeat.
    m_length.repeatDistance = SVGLength{0, kSVGLengthUserUnits, 0};
    if (!text.empty() && m_container)
        lengths()->parseValue(m_length.repeatDistance, text);
}

bool CSVGLengthTraitAnimator::setInterval(const CParentLink*, const XPString& from,
                                          const XPString& to, unsigned int iteration,
                                          AnimationType type)
{
    if (!m_container)
        return false;
    lengths()->parseValue(m_length.from, from);
    lengths()->parseValue(m_length.to, to);
    m_animationType = type;
    m_length.setInterval(type, iteration);
    return true;
}

bool CSVGLengthTraitAnimator::getBaseValue(const CParentLink*)
{
    return loadBaseValue(m_animatedResult);
}

bool CSVGLengthTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    // From 10 user units to 50 percent, fraction 0.4 uses 10 user units for both ends and 0.5 uses
    // 50 percent for both. A to animation tolerates differing units because apply moves the
    // running result into the last unit, but a keyword as `from` switches for it too.
    const bool switchEnds = (m_length.unitsDiffer() && m_animationType != kAnimationTo)
                            || m_length.from.unit == kSVGLengthKeyword;
    m_length.apply(m_animationType, m_animatedResult, fraction, switchEnds);
    return writeAnimatedValue(&m_animatedResult);
}

SVGLengthPair CSVGLengthPairTraitAnimator::parsePair(const XPString& text) const
{
    // Going through the container's setTraitValueString gives both halves the splitting and
    // clamping of a stored value. The pair starts as the default because that call compares with
    // what is already there before it writes.
    SVGLengthPair pair;
    if (m_container) {
        pair = *static_cast<const SVGLengthPair*>(m_container->getDefaultValue());
        m_container->setTraitValueString(m_element, &pair, text);
    }
    return pair;
}

void CSVGLengthPairTraitAnimator::setRepeatDistance(const CParentLink*, const XPString& text)
{
    SVGLengthPair pair;
    pair.first = pair.second = SVGLength{0, kSVGLengthUserUnits, 0};
    if (!text.empty())
        pair = parsePair(text);
    m_first.repeatDistance = pair.first;
    m_second.repeatDistance = pair.second;
}

bool CSVGLengthPairTraitAnimator::setInterval(const CParentLink*, const XPString& from,
                                              const XPString& to, unsigned int iteration,
                                              AnimationType type)
{
    if (!m_container)
        return false;
    const SVGLengthPair first = parsePair(from);
    const SVGLengthPair last = parsePair(to);
    m_first.from = first.first;
    m_second.from = first.second;
    m_first.to = last.first;
    m_second.to = last.second;
    m_animationType = type;
    m_first.setInterval(type, iteration);
    m_second.setInterval(type, iteration);
    return true;
}

bool CSVGLengthPairTraitAnimator::getBaseValue(const CParentLink*)
{
    return loadBaseValue(m_animatedResult);
}

bool CSVGLengthPairTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    // Unlike the single length, keywords need no test: the pair container is built without a
    // keyword list. One half with differing units makes both halves switch, so they change at the
    // same moment.
    const bool switchEnds =
        (m_first.unitsDiffer() || m_second.unitsDiffer()) && m_animationType != kAnimationTo;
    m_first.apply(m_animationType, m_animatedResult.first, fraction, switchEnds);
    m_second.apply(m_animationType, m_animatedResult.second, fraction, switchEnds);
    return writeAnimatedValue(&m_animatedResult);
}

bool CSVGRectTraitAnimator::setInterval(const CParentLink*, const XPString& from,
                                        const XPString& to, unsigned int, AnimationType type)
{
    if (!m_container)
        return false;
    const auto* clip = static_cast<const CSVGRectTraitContainer*>(m_container);
    m_from.reset();
    m_to.reset();
    // An end that is no rectangle stays unset (auto).
    if (!clip->parseValue(from, m_from))
        m_from.reset();
    if (!clip->parseValue(to, m_to))
        m_to.reset();
    m_animationType = type;
    // Only edges whose units agree are added: from 10 and by 5 give 15, while an edge in another
    // unit keeps its by value. If either rectangle is auto, there are no edges to add.
    if (isFromBy(type) && m_from.isSet() && m_to.isSet()) {
        try {
            SVGLength* last = m_to.setLengths();
            for (int edge = 0; edge < 4; ++edge) {
                if (m_from.lengths()[edge].unit == last[edge].unit)
                    last[edge].value += m_from.lengths()[edge].value;
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

bool CSVGRectTraitAnimator::getBaseValue(const CParentLink*)
{
    const void* value = nullptr;
    const bool changed = copyBaseValue(value);
    if (value) {
        // An auto base clears the result, so edges left by an earlier animation cannot show
        // through.
        const auto& base = *static_cast<const SVGRectType*>(value);
        if (!base.isSet())
            m_animatedResult.reset();
        else
            m_animatedResult = base;
    }
    return changed;
}

bool CSVGRectTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    if (!isKnownType(m_animationType))
        return writeAnimatedValue(&m_animatedResult);
    const bool toEnd = fraction >= kSwitchFraction;
    // A to animation starts from the running result.
    const bool to = m_animationType == kAnimationTo;
    // Without edges on both sides nothing can be interpolated. From auto to a rectangle, fraction
    // 0.4 gives auto and 0.5 the rectangle. A to animation leaves the running result alone until
    // 0.5, as it has no `from` of its own to write.
    if (!m_to.isSet() || !(to ? m_animatedResult.isSet() : m_from.isSet())) {
        if (toEnd || !to) {
            const SVGRectType& end = toEnd ? m_to : m_from;
            if (!end.isSet())
                m_animatedResult.reset();
            else
                m_animatedResult = end;
        }
        return writeAnimatedValue(&m_animatedResult);
    }
    // One edge with differing units switches all four, so the clip never mixes edges of the two
    // rectangles. A to animation skips the test, since its start is the running result and not
    // m_from.
    bool switchEnds = false;
    for (int edge = 0; edge < 4 && !to; ++edge)
        switchEnds = switchEnds || m_from.lengths()[edge].unit != m_to.lengths()[edge].unit;
    try {
        SVGLength* running = m_animatedResult.setLengths();
        for (int edge = 0; edge < 4; ++edge) {
            CAnimatedLength length;
            // This is a copy of the running edge, taken before apply overwrites that edge through
            // its reference.
            length.from = to ? running[edge] : m_from.lengths()[edge];
            length.to = m_to.lengths()[edge];
            // Rectangles do not accumulate over repeats: the offset keeps its initial 0, and the
            // matching unit leaves apply nothing to reset.
            length.lastUnit = length.to.unit;
            length.apply(m_animationType, running[edge], fraction, switchEnds);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return writeAnimatedValue(&m_animatedResult);
}

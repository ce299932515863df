/*
 * Animates four-byte colours as four float channels, and typed colours and paints as a component
 * list with alpha first. In both, setRepeatDistance has to come before setInterval, which
 * multiplies the distance by the iteration, and getBaseValue fills a static running result that
 * applyAnimation then changes in place. For typed colours and paints, setInterval also records in
 * m_info why an end cannot be interpolated, and applyAnimation uses those bits to interpolate,
 * switch between whole values or write an empty value. The two subclasses supply the parsing, the
 * components and the writing.
 */
#include "CColorTraitAnimators.h"

#include <cmath>
#include <vector>

#include "CColorTraitContainers.h"
#include "SVGICCColor.h"
#include "TraitAtoms.h"
#include "XPStringUtils.h"

float CColorTraitAnimator::m_animatedResult[4] = {0, 0, 0, 0};
SVGObjectArray<float> CColorBaseTraitAnimator::m_animatedResult;

namespace {

const float kSwitchFraction = 0.5f;
const char kInherit[] = "inherit";

// The bits of the to end are those of the from end moved up by one.
unsigned int asToEnd(unsigned int fromBits)
{
    // Bit 0 is cleared before the shift so that it cannot slide into bit 1, while the discrete bit
    // keeps its place because both ends share it.
    return (fromBits & CTraitAnimator::kInfoDiscrete) | ((fromBits & ~0x01u) << 1);
}

// A component as a byte of a colour: within 0 to 255 (NaN as 0), rounded.
unsigned char roundedChannel(float value)
{
    // The negated test also catches NaN, for which every comparison is false; it must not reach
    // the cast below.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    // 127.5 becomes 128, and 254.7 becomes 255.2, which is cut to 255 and still fits a byte.
    return static_cast<unsigned char>(value + 0.5f);
}

bool isInherit(const XPString& text)
{
    XPString trimmed = text;
    XPStringUtils::stripBlanks(trimmed, true, true);
    return trimmed == kInherit;
}

} // namespace

uint8_t CColorTraitAnimator::channelByte(float value)
{
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    // The fraction is dropped, so 127.9 gives 127 where roundedChannel would give 128.
    return static_cast<uint8_t>(value);
}

void CColorTraitAnimator::parseChannels(const XPString& text, float channels[4]) const
{
    // Opaque black is the result without a container, and also for text that does not parse, since
    // the container's parseValue sets it before anything can fail.
    SVGRGBAQuad quad = {0, 0, 0, 255};
    if (m_container)
        static_cast<const CColorTraitContainer*>(m_container)->parseValue(text, quad);
    channels[0] = quad.r;
    channels[1] = quad.g;
    channels[2] = quad.b;
    channels[3] = quad.a;
}

void CColorTraitAnimator::setRepeatDistance(const CParentLink*, const XPString& text)
{
    for (float& channel : m_repeatDistance)
        channel = 0;
    if (!text.empty())
        parseChannels(text, m_repeatDistance);
}

bool CColorTraitAnimator::setInterval(const CParentLink*, const XPString& from, const XPString& to,
                                      unsigned int iteration, AnimationType type)
{
    parseChannels(from, m_from);
    parseChannels(to, m_to);
    m_animationType = type;
    for (int i = 0; i < 4; ++i) {
        // Red 100 by 50 ends at 150. Sums may pass 255, as with two opaque alphas giving 510,
        // because the limit is applied only when applyAnimation makes bytes.
        if (isFromBy(type))
            m_to[i] += m_from[i];
        // Iteration 2 with a repeat distance of 30 adds 60.
        m_accumulated[i] = float(iteration) * m_repeatDistance[i];
    }
    return true;
}

bool CColorTraitAnimator::getBaseValue(const CParentLink*)
{
    const void* value = nullptr;
    const bool changed = copyBaseValue(value);
    if (value) {
        const SVGRGBAQuad& quad = *static_cast<const SVGRGBAQuad*>(value);
        m_animatedResult[0] = quad.r;
        m_animatedResult[1] = quad.g;
        m_animatedResult[2] = quad.b;
        m_animatedResult[3] = quad.a;
    }
    return changed;
}

bool CColorTraitAnimator::applyAnimation(const CParentLink*, float fraction)
{
    // The running channels stay unlimited floats and only the written quad is cut to bytes, so a
    // following animation can build on them without rounding loss.
    for (int i = 0; i < 4; ++i)
        m_animatedResult[i] = interpolate(m_animationType, m_animatedResult[i], m_from[i], m_to[i],
                                          m_accumulated[i], fraction);
    const SVGRGBAQuad quad = {channelByte(m_animatedResult[0]), channelByte(m_animatedResult[1]),
                              channelByte(m_animatedResult[2]), channelByte(m_animatedResult[3])};
    return writeAnimatedValue(&quad);
}

unsigned int CColorBaseTraitAnimator::prepareEnd(const CParentLink* link, const XPString& text,
                                                 SVGPaint& value,
                                                 SVGObjectArray<float>& found) const
{
    // Each early return leaves this list empty, including the one for currentColor, which
    // applyAnimation resolves into its own copy.
    found.clear();
    if (isInherit(text))
        return kInfoDiscrete | kInfoFromInherit;
    if (!parseEnd(text, value))
        return kInfoDiscrete | kInfoFromInvalid;
    // This has to precede the components call, which also refuses none: the end then counts as
    // none, whose value is written as it is, and not as invalid, which writes an empty value.
    if (isNothingToInterpolate(value))
        return kInfoDiscrete | kInfoFromNone;
    // currentColor is resolved when the value is applied.
    if (value.hasCurrent())
        return 0;
    if (!components(link, value, found))
        return kInfoDiscrete | kInfoFromInvalid;
    return 0;
}

void CColorBaseTraitAnimator::setRepeatDistance(const CParentLink* link, const XPString& text)
{
    m_repeatComponents.clear();
    // When the text does not parse, the list is already empty and nothing accumulates.
    if (!text.empty() && parseEnd(text, m_repeatValue)
        && !components(link, m_repeatValue, m_repeatComponents))
        m_repeatComponents.clear();
    m_accumulated.resize(m_repeatComponents.getCount());
}

bool CColorBaseTraitAnimator::setInterval(const CParentLink* link, const XPString& from,
                                          const XPString& to, unsigned int iteration,
                                          AnimationType type)
{
    m_animationType = type;
    // The to end is prepared first because a to animation copies its value and components into the
    // from end below.
    m_info = asToEnd(prepareEnd(link, to, m_toValue, m_toComponents));
    if (type == kAnimationTo) {
        // A to animation moves the running result; it has no from value.
        m_fromValue = m_toValue;
        if (!m_fromComponents.assign(m_toComponents))
            return false;
    } else {
        m_info |= prepareEnd(link, from, m_fromValue, m_fromComponents);
    }
    // Ends that parse but are not congruent get the discrete bit without an inherit, invalid or
    // none bit, so applyAnimation switches between their whole values.
    if (!(m_info & kInfoDiscrete) && type != kAnimationTo && !m_fromValue.isCongruent(m_toValue))
        m_info |= kInfoDiscrete;
    // Only the component list is summed. m_toValue keeps the parsed colour, whose components are
    // replaced when a result is written.
    if (isFromBy(type) && !(m_info & kInfoDiscrete)
        && m_fromComponents.getCount() == m_toComponents.getCount()) {
        for (uint32_t i = 0; i < m_toComponents.getCount(); ++i)
            m_toComponents[i] += m_fromComponents[i];
    }
    if (!m_accumulated.resize(m_repeatComponents.getCount()))
        return false;
    for (uint32_t i = 0; i < m_accumulated.getCount(); ++i)
        m_accumulated[i] = float(iteration) * m_repeatComponents[i];
    return true;
}

bool CColorBaseTraitAnimator::getBaseValue(const CParentLink* link)
{
    const void* copied = nullptr;
    const bool changed = copyBaseValue(copied);
    // The base is read back from the animated block through the subclass, which knows whether a
    // colour or a paint is stored there.
    const SVGColor* base = copied ? animatedColor() : nullptr;
    // Without components the running list is emptied, and applyAnimationInternal then starts from
    // zeros.
    if (!base || !components(link, *base, m_animatedResult))
        m_animatedResult.clear();
    return changed;
}

bool CColorBaseTraitAnimator::applyAnimation(const CParentLink* link, float fraction)
{
    // Exactly 0.5 already belongs to the to end.
    const bool toEnd = fraction >= kSwitchFraction;
    // A to value that cannot be interpolated replaces the underlying value
    // from half way.
    if (m_animationType == kAnimationTo && (m_info & kInfoDiscrete) && !toEnd)
        return false;
    // An end that is inherit or no colour writes what it stands for, as
    // the dispatcher does.
    if (m_info & kInfoDiscrete) {
        // Only the bits of the end now in force count: from inherit to red writes the inherited
        // value at 0.3 but goes on to red at 0.7.
        const unsigned int inherit = toEnd ? kInfoToInherit : kInfoFromInherit;
        const unsigned int invalid = toEnd ? kInfoToInvalid : kInfoFromInvalid;
        if (m_info & (inherit | invalid))
            return writeEmptyValue((m_info & inherit) != 0);
    }
    // Copies are used because currentColor is looked up again at each step and so follows changes
    // of the color property; the members stay as setInterval left them.
    SVGObjectArray<float> from(m_fromComponents);
    SVGObjectArray<float> to(m_toComponents);
    if (m_fromValue.hasCurrent() && !components(link, m_fromValue, from))
        from.clear();
    if (m_toValue.hasCurrent() && !components(link, m_toValue, to))
        to.clear();
    const SVGPaint* source = &m_toValue;
    // Lists of unequal length, such as 4 against 5 components, cannot be paired and switch like
    // discrete ends.
    if (from.getCount() != to.getCount() || (m_info & kInfoDiscrete)) {
        source = toEnd ? &m_toValue : &m_fromValue;
        if (m_info & (toEnd ? kInfoToNone : kInfoFromNone)) {
            // A none or paint server end has no components, so the running result is zeroed for an
            // animation that adds to it later.
            for (uint32_t i = 0; i < m_animatedResult.getCount(); ++i)
                m_animatedResult[i] = 0;
            return writeValue(*source);
        }
        // Both lists take the components of the end in force, so a switch can share the
        // interpolation path below.
        if (toEnd) {
            if (!from.assign(to))
                return false;
        } else if (!to.assign(from)) {
            return false;
        }
    }
    // A copy is changed because the stored end is needed again at the next step.
    SVGPaint result(*source);
    return applyAnimationInternal(fraction, result, from, to);
}

bool CColorBaseTraitAnimator::applyAnimationInternal(float fraction, SVGPaint& value,
                                                     const SVGObjectArray<float>& from,
                                                     const SVGObjectArray<float>& to)
{
    SVGObjectArray<float>& running = m_animatedResult;
    const uint32_t count = to.getCount();
    // A running result of another length belongs to a different kind of colour, so it restarts
    // from zeros.
    if (running.getCount() != count) {
        if (!running.resize(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            running[i] = 0;
    }
    if (m_accumulated.getCount() != count && !m_accumulated.resize(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const float start = i < from.getCount() ? from[i] : to[i];
        running[i] =
            interpolate(m_animationType, running[i], start, to[i], m_accumulated[i], fraction);
    }
    // Element 0 is alpha, which the colour does not hold.
    if (count > 1) {
        SVGICCColor* icc = value.getICCColor();
        // The extra one is alpha: an ICC colour of 4 components matches a list of 5. Any other
        // case stores rounded bytes, 3 of them for a list of 4.
        if (value.hasValidICC(false) && icc && icc->getNumComponents() + 1u == count) {
            for (uint32_t i = 1; i < count; ++i)
                icc->setComponent(i - 1, running[i]);
        } else {
            std::vector<unsigned char> bytes(count - 1);
            for (uint32_t i = 1; i < count; ++i)
                bytes[i - 1] = roundedChannel(running[i]);
            value.setComponents(count - 1, bytes.data());
        }
    }
    return writeValue(value);
}

const CSVGColorTraitContainer* CSVGColorTraitAnimator::colors() const
{
    return static_cast<const CSVGColorTraitContainer*>(m_container);
}

bool CSVGColorTraitAnimator::parseEnd(const XPString& text, SVGPaint& out) const
{
    SVGColor color;
    const bool parsed = m_container && colors()->parseValue(m_element, text, color);
    // The assignment happens on failure too, when color holds the trait's default.
    out = color;
    return parsed;
}

bool CSVGColorTraitAnimator::components(const CParentLink* link, const SVGColor& value,
                                        SVGObjectArray<float>& out) const
{
    return m_container && colors()->processColor(m_element, link, value, out);
}

bool CSVGColorTraitAnimator::isNothingToInterpolate(const SVGPaint& value) const
{
    return value.hasNone();
}

bool CSVGColorTraitAnimator::writeValue(const SVGPaint& value) const
{
    // Converting to SVGColor first makes the untyped pointer point at the colour part, which is
    // the type the container's setValueOpaque reads.
    const SVGColor& color = value;
    return writeAnimatedValue(&color);
}

const SVGColor* CSVGColorTraitAnimator::animatedColor() const
{
    return static_cast<const SVGColor*>(animatedValue());
}

const CSVGPaintTraitContainer* CSVGPaintTraitAnimator::paints() const
{
    return static_cast<const CSVGPaintTraitContainer*>(m_container);
}

bool CSVGPaintTraitAnimator::parseEnd(const XPString& text, SVGPaint& out) const
{
    return m_container && paints()->parseValue(m_element, &out, text);
}

bool CSVGPaintTraitAnimator::components(const CParentLink* link, const SVGColor& value,
                                        SVGObjectArray<float>& out) const
{
    // Every value this animator handles is a paint.
    return m_container
           && paints()->processPaint(m_element, link, static_cast<const SVGPaint&>(value), out);
}

bool CSVGPaintTraitAnimator::isNothingToInterpolate(const SVGPaint& value) const
{
    // Any paint server counts here, whether or not its reference is valid, so such an end switches
    // whole.
    return value.hasNone() || value.hasPaintServer();
}

bool CSVGPaintTraitAnimator::writeValue(const SVGPaint& value) const
{
    return writeAnimatedValue(&value);
}

const SVGColor* CSVGPaintTraitAnimator::animatedColor() const
{
    // The untyped pointer must first become SVGPaint, the type stored there; the return then
    // converts it to its SVGColor base.
    return static_cast<const SVGPaint*>(animatedValue());
}

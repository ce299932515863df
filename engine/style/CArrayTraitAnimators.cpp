/*
 * Interpolates lists item by item through one template, with unitOf, numberOf and zeroLike hiding
 * the difference between lengths and plain numbers. setInterval parses both ends and fixes the
 * working count, getBaseValue loads the underlying value into the running result, and
 * applyAnimation changes that result in place and writes it out. The running result is a static
 * list for each item type, shared by its animators, so an animation that does not replace it
 * builds on what getBaseValue or an earlier applyAnimation left there.
 */
#include "CArrayTraitAnimators.h"

#include "CLengthTraitContainers.h"
#include "CListTraitContainers.h"

SVGObjectArray<SVGLength> CSVGLengthArrayTraitAnimator::m_animatedResult;
SVGObjectArray<float> CSVGFloatArrayTraitAnimator::m_animatedResult;

namespace {

const float kSwitchFraction = 0.5f;

// What the interpolation needs of an item: its unit (numbers have one
// unit), its number, and a zero of another item's unit.
SVGLengthUnit unitOf(const SVGLength& length)
{
    return length.unit;
}

SVGLengthUnit unitOf(float)
{
    return kSVGLengthUserUnits;
}

float& numberOf(SVGLength& length)
{
    // Even a call that only reads the number marks the length as not default.
    length.isDefault = 0;
    return length.value;
}

float& numberOf(float& number)
{
    return number;
}

SVGLength zeroLike(const SVGLength& model)
{
    return SVGLength{0, model.unit, 0};
}

float zeroLike(float)
{
    return 0;
}

} // namespace

template <class Item>
bool TArrayTraitAnimator<Item>::setInterval(const CParentLink*, const XPString& from,
                                            const XPString& to, unsigned int,
                                            AnimationType type)
{
    // A failed parse leaves the count at 0, so later steps touch no item of a half-filled list.
    m_workingCount = 0;
    m_animationType = type;
    if (!parseArray(from, m_from) || !parseArray(to, m_to))
        return false;
    if (m_from.empty()) {
        // An empty from list counts as zeros in the to list's units.
        if (!m_from.resize(m_to.getCount()))
            return false;
        for (uint32_t i = 0; i < m_to.getCount(); ++i)
            m_from[i] = zeroLike(m_to[i]);
    }
    // With 3 from items and 5 to items the count is 3, and the last two to items are ignored.
    m_workingCount = m_from.getCount() < m_to.getCount() ? m_from.getCount() : m_to.getCount();
    // The to list holds offsets here: from 10 by 5 becomes an end of 15. Items of unequal units
    // stay as parsed.
    if (isFromBy(type)) {
        for (uint32_t i = 0; i < m_workingCount; ++i) {
            if (unitOf(m_from[i]) == unitOf(m_to[i]))
                numberOf(m_to[i]) += numberOf(m_from[i]);
        }
    }
    return true;
}

template <class Item>
bool TArrayTraitAnimator<Item>::getBaseValue(const CParentLink*)
{
    const void* value = nullptr;
    const bool changed = copyBaseValue(value);
    SVGObjectArray<Item>& running = runningResult();
    if (!running.resize(m_workingCount))
        return changed;
    const auto* base = static_cast<const SVGObjectArray<Item>*>(value);
    // Items the base list lacks start as Item(), and those past the working count are dropped.
    for (uint32_t i = 0; i < m_workingCount; ++i)
        running[i] = base && i < base->getCount() ? (*base)[i] : Item();
    return changed;
}

template <class Item>
bool TArrayTraitAnimator<Item>::applyAnimation(const CParentLink*, float fraction)
{
    SVGObjectArray<Item>& running = runningResult();
    if (!isKnownType(m_animationType))
        return writeAnimatedValue(&running);
    // Every list is read only below the working count, which none of the
    // three is shorter than.
    if (!running.resize(m_workingCount))
        return false;
    const bool replaces = replacesRunningResult(m_animationType);
    for (uint32_t i = 0; i < m_workingCount; ++i) {
        Item& item = running[i];
        if (replaces)
            item = zeroLike(m_from[i]);
        // This starts at the running value, not at m_from: running 10, to 20 and fraction 0.25
        // give 12.5.
        if (m_animationType == kAnimationTo) {
            if (unitOf(item) == unitOf(m_to[i]))
                numberOf(item) += fraction * (numberOf(m_to[i]) - numberOf(item));
            else if (fraction >= kSwitchFraction)
                item = m_to[i];
            continue;
        }
        // A replaced item is zero by now, so adding serves both cases: from 10, to 20 at 0.5 gives
        // 15, or 20 on a running 5.
        if (unitOf(m_from[i]) == unitOf(m_to[i]) && unitOf(item) == unitOf(m_to[i])) {
            const float from = numberOf(m_from[i]);
            numberOf(item) += from + fraction * (numberOf(m_to[i]) - from);
        } else {
            item = fraction < kSwitchFraction ? m_from[i] : m_to[i];
        }
    }
    return writeAnimatedValue(&running);
}

bool CSVGLengthArrayTraitAnimator::parseArray(const XPString& text,
                                              SVGObjectArray<SVGLength>& out) const
{
    return m_container
           && static_cast<const CSVGLengthArrayTraitContainer*>(m_container)->parseArray(text, out);
}

SVGObjectArray<SVGLength>& CSVGLengthArrayTraitAnimator::runningResult() const
{
    return m_animatedResult;
}

bool CSVGFloatArrayTraitAnimator::parseArray(const XPString& text,
                                             SVGObjectArray<float>& out) const
{
    return m_container
           && static_cast<const CSVGFloatArrayTraitContainer*>(m_container)->parseArray(text, out);
}

SVGObjectArray<float>& CSVGFloatArrayTraitAnimator::runningResult() const
{
    return m_animatedResult;
}

// The template bodies are in this source file, so both item types must be instantiated here for
// other sources to link.
template class TArrayTraitAnimator<SVGLength>;
template class TArrayTraitAnimator<float>;

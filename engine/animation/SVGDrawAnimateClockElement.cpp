/*
 * Shifts the clock of another animation or of an svg element's timeline at the moment this element
 * begins. updateSettings turns the to or by text into an offset, updateAnimatorInterval keeps the
 * entry's interval without any animator, and signalBegin applies the offset to the target. The
 * settings must therefore be current before the begin is signalled.
 */
#include "SVGDrawAnimateClockElement.h"

#include "CAnimatorList.h"
#include "CTimeline.h"
#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"
#include "SVGDrawSVGElement.h"
#include "SVGSpecifiedTime.h"

namespace {

const int32_t kAdditiveSum = 1;

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

XPString SVGDrawAnimateClockElement::getTo() const
{
    return textTrait(kAnimationAtomTo);
}

XPString SVGDrawAnimateClockElement::getBy() const
{
    return textTrait(kAnimationAtomBy);
}

// For " -2s" the space and the sign are skipped, "2s" parses to 2000 and the result is -2000. The
// sign is handled here, so a parsed offset that is itself negative is refused and gives 0.
long SVGDrawAnimateClockElement::parseClockOffset(const XPString& value)
{
    const char* text = value.c_str();
    const char* end = text + value.length();
    while (text < end && isWhite(*text))
        ++text;
    if (text == end)
        return 0;
    const bool negative = *text == '-';
    if (negative)
        ++text;
    SVGSpecifiedTime time;
    if (!SVGSpecifiedTime::parseSpecifiedTime(XPString(text, end - text), true, time)
        || time.type != SVGSpecifiedTime::kOffset || time.offset < 0)
        return 0;
    return negative ? -long(time.offset) : long(time.offset);
}

void SVGDrawAnimateClockElement::updateSettings(const CParentLink* link)
{
    CAnimationElement::updateSettings(link);
    const XPString to = getTo();
    const XPString by = getBy();
    // A to value wins over by when both are given.
    m_absolute = !to.empty();
    setFlag(kNothingToAnimate, to.empty() && by.empty());
    m_clockOffset = parseClockOffset(m_absolute ? to : by);
}

void SVGDrawAnimateClockElement::updateAnimatorInterval(long time, bool)
{
    // No animator: only the entry's interval and flags are kept.
    unsigned iteration = 0;
    // Runs first, since the iteration and key begin are used below.
    setIntervalBeginTime(time, iteration);
    const bool additive = enumTrait(kAnimationAtomAdditive, 0) == kAdditiveSum;
    const bool freeze = getAnimateFill() == kFillFreeze;
    const XPString to = getTo();
    const XPString by = getBy();
    if (!to.empty()) {
        m_keyEnd = SVGTimeSum(m_keyBegin, m_simpleDuration);
        // The value is held only if the simple duration reaches the active end: with key begin 0,
        // duration 2000 and active end 5000 it is not, even with a freeze fill.
        setInterval(to, to, kAnimationFromTo, additive, iteration, nullptr,
                    freeze && m_keyEnd >= m_activeEnd);
    } else if (!by.empty()) {
        // A by value has no key end of its own, so the fill alone decides about freezing.
        m_keyEnd = kSVGTimeIndefinite;
        setInterval(XPString(), by, kAnimationBy, additive, iteration, nullptr, freeze);
    } else {
        m_keyEnd = SVGTimeSum(m_keyBegin, m_simpleDuration);
        setInterval(XPString(), XPString(), kAnimationFromTo, false, iteration, nullptr, false);
    }
}

void SVGDrawAnimateClockElement::signalBegin(long time)
{
    CAnimationElement::signalBegin(time);
    // A begin handler may have taken the element or its target away.
    SVGElementImpl* target = m_list ? m_list->getTarget() : nullptr;
    if (!target || hasFlag(kNothingToAnimate))
        return;
    if (auto* animation = dynamic_cast<CAnimationElement*>(target)) {
        // With to, 3000 at time 10000 gives a begin of 7000, so the target's clock reads 3000.
        // With by, 1000 moves a document begin of 4000 to 3000, and -1000 moves it to 5000.
        const long begin = m_absolute
                               ? time
                               : animation->documentTime(animation->getCurrentBegin().time, time);
        // An unresolved begin stays unresolved: moving it would make it a
        // far but definite instant.
        if (begin == kSVGTimeIndefinite)
            return;
        // The subtraction is done in 64 bits so that it cannot overflow a 32-bit long before the
        // clamp.
        const long moved = SVGTimeClamp(int64_t(begin) - m_clockOffset);
        animation->setBeginTime(SVGAnimationTime{int32_t(moved), 0});
    } else if (auto* svg = dynamic_cast<SVGDrawSVGElement*>(target)) {
        // A timeline gets the raw offset and the mode, and does the adjusting itself.
        if (CTimeline* timeline = svg->getTimeline())
            timeline->adjustLocalTime(m_absolute, m_clockOffset, time);
    }
}

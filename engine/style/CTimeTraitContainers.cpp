/*
 * Parses and stores animation times, either one per value or a list separated by semicolons. Both
 * containers go from setTraitValueString through a parsing method to setValueOpaque. An unreadable
 * single time is replaced by the container's default, whereas an unreadable list entry becomes a
 * default-constructed time and the rest of the list is kept.
 */
#include "CTimeTraitContainers.h"

#include "CTraitContainerSupport.h"
#include "StringTokenizer.h"
#include "TraitAtoms.h"
#include "XPAtom.h"

// The default given here serves twice: as the trait's default value and as the result of
// parseValue for a text it cannot read.
CAnimTimeTraitContainer::CAnimTimeTraitContainer(CTraitContainer*& list, int atom,
                                                 int defaultAttributeAtom, unsigned int flags,
                                                 long namespaceType, PAFlag mask,
                                                 const SVGSpecifiedTime& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGSpecifiedTime), alignof(SVGSpecifiedTime))
    , m_timeDefault(defaultValue)
{
    setDefaultValue(&m_timeDefault);
}

SVGSpecifiedTime CAnimTimeTraitContainer::parseValue(const XPString& text) const
{
    SVGSpecifiedTime time;
    // On failure the local time is dropped, whatever the parser left in it. The default is then
    // stored like a parsed value, so a bad text overwrites the earlier time.
    if (!SVGSpecifiedTime::parseSpecifiedTime(text, !allowsEvents(), time))
        return m_timeDefault;
    return time;
}

bool CAnimTimeTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                  const XPString& text) const
{
    const SVGSpecifiedTime time = parseValue(text);
    return setValueOpaque(element, value, &time);
}

bool CAnimTimeTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                             const void* source) const
{
    return storeIfDifferent<SVGSpecifiedTime>(destination, source);
}

void CAnimTimeTraitContainer::initialize(void* value) const
{
    constructValue<SVGSpecifiedTime>(value);
}

void CAnimTimeTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGSpecifiedTime>(value);
}

CAnimTimeArrayTraitContainer::CAnimTimeArrayTraitContainer(
    CTraitContainer*& list, int atom, int defaultAttributeAtom, unsigned int flags,
    long namespaceType, PAFlag mask, const SVGObjectArray<SVGSpecifiedTime>& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGObjectArray<SVGSpecifiedTime>),
                      alignof(SVGObjectArray<SVGSpecifiedTime>))
    , m_arrayDefault(defaultValue)
{
    setDefaultValue(&m_arrayDefault);
}

// Builds the list in a local and swaps it in at the end, so out is unchanged when the resize
// fails. For "1s;;2s" the count is 2, and the loop fills entries 0 and 1 with 1s and 2s.
bool CAnimTimeArrayTraitContainer::parseArray(const XPString& text,
                                              SVGObjectArray<SVGSpecifiedTime>& out) const
{
    // Empty segments ("1s;;2s") are skipped.
    StringTokenizer tokens(text, XPAtom::atom(kTraitAtomSemicolon));
    SVGObjectArray<SVGSpecifiedTime> times;
    // Sized before the first nextToken, while the count still covers the whole text.
    if (!times.resize(uint32_t(tokens.countTokens())))
        return false;
    for (uint32_t i = 0; i < times.getCount(); ++i) {
        // The parser writes directly into the entry, so a failed one is reset to a fresh time. It
        // keeps its place: three segments with a bad middle one still give three entries, and the
        // later ones do not move up.
        if (!SVGSpecifiedTime::parseSpecifiedTime(tokens.nextToken(), false, times[i]))
            times[i] = SVGSpecifiedTime();
    }
    out.swap(times);
    return true;
}

bool CAnimTimeArrayTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                       const XPString& text) const
{
    SVGObjectArray<SVGSpecifiedTime> times;
    // Returns before the value is touched, so the earlier list stays in place.
    if (!parseArray(text, times))
        return false;
    return setValueOpaque(element, value, &times);
}

bool CAnimTimeArrayTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                  const void* source) const
{
    return storeArray<SVGSpecifiedTime>(destination, source);
}

// Constructs the array type whose size and alignment the constructor reported; destroyTraitValue
// must name the same type.
void CAnimTimeArrayTraitContainer::initialize(void* value) const
{
    constructValue<SVGObjectArray<SVGSpecifiedTime>>(value);
}

void CAnimTimeArrayTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGObjectArray<SVGSpecifiedTime>>(value);
}

/*
 * Reads and stores the values of text-decoration and stroke-dasharray. In both, a text is parsed
 * under the container's own property, reduced to a single CSS value, converted by
 * SVGElementConverters and passed to setValueOpaque. They part ways on bad input: a decoration
 * falls back to none and is stored, while a dash array reports false and leaves the current value
 * alone.
 */
#include "CStrokeAndTextTraitContainers.h"

#include <new>

#include "CDiscreteTraitAnimators.h"
#include "CTraitContainerSupport.h"
#include "SVGElementConverters.h"

// Adds kAnimatedByAnimate and kDiscrete to the caller's flags; the dash array container below
// passes its flags on unchanged.
CTextDecorationTraitContainer::CTextDecorationTraitContainer(CTraitContainer*& list, int atom,
                                                             int defaultAttributeAtom,
                                                             unsigned int flags,
                                                             long namespaceType, PAFlag mask,
                                                             unsigned char defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate | kDiscrete,
                      namespaceType, mask, sizeof(unsigned char), alignof(unsigned char))
    , m_decorationDefault(defaultValue)
{
    setDefaultValue(&m_decorationDefault);
}

unsigned char CTextDecorationTraitContainer::parseValue(SVGTraitElement* element,
                                                        const XPString& text) const
{
    if (text.empty())
        return kNone;
    const auto block = CTraitContainerSupport::parseAsProperty(getTraitAtomID(), text, element);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    // Starts at none so that the result is defined even when there is no single value to convert.
    unsigned char bits = kNone;
    // A rejected list leaves none.
    if (value)
        SVGElementConverters::get().getTextDecorationFromCSSValue(*value, &bits);
    return bits;
}

// Has no failure path of its own: an unreadable text arrives as kNone, so setting one over an
// underline stores 1.
bool CTextDecorationTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                        const XPString& text) const
{
    const unsigned char bits = parseValue(element, text);
    return setValueOpaque(element, value, &bits);
}

// The value is a single byte, which is why this class, unlike the dash array's, overrides neither
// initialize nor destroyTraitValue.
bool CTextDecorationTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                   const void* source) const
{
    return storeIfDifferent<unsigned char>(destination, source);
}

CDashArrayTraitContainer::CDashArrayTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   const SVGDashArray& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                      sizeof(SVGDashArray), alignof(SVGDashArray))
    , m_dashDefault(defaultValue)
{
    setDefaultValue(&m_dashDefault);
}

// A false result covers an empty text, one without a single value, a failed conversion and memory
// running out during it. Callers should not use out after false, as the conversion writes straight
// into it.
bool CDashArrayTraitContainer::parseAndCreateValue(SVGTraitElement* element, const XPString& text,
                                                   SVGDashArray& out) const
{
    if (text.empty())
        return false;
    const auto block = CTraitContainerSupport::parseAsProperty(getTraitAtomID(), text, element);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    try {
        return value && SVGElementConverters::get().getStrokeDashArrayFromCSSValue(*value, &out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CDashArrayTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                   const XPString& text) const
{
    // Parsed into a local first, so that a conversion that fails halfway cannot touch the stored
    // value.
    SVGDashArray dashes;
    if (!parseAndCreateValue(element, text, dashes))
        return false;
    return setValueOpaque(element, value, &dashes);
}

bool CDashArrayTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                              const void* source) const
{
    // Copying the dashes may need memory. The exception stops here, so false can mean either an
    // unchanged value or a failed copy.
    try {
        return storeIfDifferent<SVGDashArray>(destination, source);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The type here, in destroyTraitValue and in the size and alignment given to the base constructor
// must stay the same.
void CDashArrayTraitContainer::initialize(void* value) const
{
    constructValue<SVGDashArray>(value);
}

void CDashArrayTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGDashArray>(value);
}

// Gives 1 for each pair without reading the texts, even for two equal ones, so the result says
// nothing about how far apart two dash arrays are.
float CDashArrayTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                            const XPString&, const XPString&) const
{
    return 1.0f;
}

CTraitAnimator* CTextDecorationTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                                unsigned int valueOffset) const
{
    return new CTextDecorationTraitAnimator(element, this, valueOffset);
}

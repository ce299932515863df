/*
 * Parses, bounds, compares and stores length values for traits: one length, a pair, or an array of
 * them. Text goes through parseValue into a temporary, then through setValueOpaque, whose result
 * for lengths and pairs tells whether the stored value changed. Single lengths and pairs are
 * clamped on that second step, in storeLength, so parsed values may still lie outside the bounds.
 * The pair and array containers reuse the single length's parser for each element but replace the
 * default value, the storage and the animator. Each container creates the animator that matches
 * its own value layout.
 */
#include "CLengthTraitContainers.h"

#include <cmath>
#include <limits>

#include "CArrayTraitAnimators.h"
#include "CLengthTraitAnimators.h"
#include "CTraitContainerSupport.h"
#include "SVGElementConverters.h"
#include "StringTokenizer.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPStringUtils.h"

namespace {

// A length without bounds of its own keeps any finite value: a rect from
// -1e30 wide 2e30 clamped nearer would no longer reach the view.
const float kUnbounded = std::numeric_limits<float>::max();

// Marked as default because these lengths stand for a trait nobody has set.
SVGLength numericLength(float value, SVGLengthUnit unit)
{
    SVGLength length;
    length.value = value;
    length.unit = unit;
    length.isDefault = 1;
    return length;
}

// A keyword counts as 0 in distances.
float distanceNumber(const SVGLength& length)
{
    return length.unit == kSVGLengthKeyword ? 0.0f : length.value;
}

} // namespace

// The value size and alignment are passed on separately because the pair and array containers use
// the same constructor with larger values.
CSVGLengthTraitContainer::CSVGLengthTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   float defaultValue, SVGLengthUnit unit,
                                                   float minimum, float maximum)
    : CSVGLengthTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                               defaultValue, unit, minimum, maximum, sizeof(SVGLength),
                               alignof(SVGLength))
{
}

// The form for traits that also accept keywords; the default is a full SVGLength, so it can be a
// keyword itself. A null keyword table forces the count to 0, which keeps parseValue from
// searching it.
CSVGLengthTraitContainer::CSVGLengthTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   const SVGLength& defaultValue,
                                                   unsigned int keywordCount,
                                                   const EnumValue* keywords, float minimum,
                                                   float maximum)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGLength), alignof(SVGLength))
    , m_default(defaultValue)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_keywordCount(keywords ? keywordCount : 0)
    , m_keywords(keywords)
{
    // The address of a member is handed over, so m_default has to be initialized first, which the
    // initializer list ensures.
    setDefaultValue(&m_default);
}

CSVGLengthTraitContainer::CSVGLengthTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   float defaultValue, SVGLengthUnit unit,
                                                   float minimum, float maximum,
                                                   unsigned int valueByteSize,
                                                   unsigned int valueAlignment)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, valueByteSize, valueAlignment)
    , m_default(numericLength(defaultValue, unit))
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_keywordCount(0)
    , m_keywords(nullptr)
{
    // For a pair or an array this default has the wrong type; their own constructors run
    // afterwards and replace it.
    setDefaultValue(&m_default);
}

bool CSVGLengthTraitContainer::parseValue(SVGLength& out, const XPString& text) const
{
    // An empty text means the trait is unset. The flag is set explicitly because the default given
    // to the constructor may not carry it.
    if (text.empty()) {
        out = m_default;
        out.isDefault = 1;
        return true;
    }
    ProxyEnum keyword = 0;
    // Keywords are tried before numbers, since parseLength accepts every text and would never let
    // a keyword through.
    if (m_keywordCount && parseEnumValue(text, m_keywordCount, m_keywords, true, keyword)) {
        out.setKeyword(keyword);
        out.isDefault = 0;
        return true;
    }
    return parseLength(out, text);
}

// Text that is not a proper length is not reported: the default's number is passed to the
// converter as its fallback, and the result is true in every case. Callers therefore cannot use
// the return value to detect bad input.
bool CSVGLengthTraitContainer::parseLength(SVGLength& out, const XPString& text) const
{
    unsigned short unit = 0;
    out.value =
        SVGElementConverters::get().getNumberAndUnitsFromString(text, m_default.value, &unit);
    // The converter can report units that are not lengths. Anything outside the range from user
    // units to pc is stored as unknown, so that no foreign number ends up in the enum.
    const bool isLengthUnit = unit >= kSVGLengthUserUnits && unit <= kSVGLengthPc;
    out.unit = isLengthUnit ? SVGLengthUnit(unit) : SVGLengthUnit(kSVGLengthUnknown);
    out.isDefault = 0;
    return true;
}

bool CSVGLengthTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                   const XPString& text) const
{
    // The text is parsed into a temporary, so that setValueOpaque can clamp it and compare it with
    // the old value before anything is overwritten.
    SVGLength length;
    parseValue(length, text);
    return setValueOpaque(element, value, &length);
}

// Returns true only if the stored length changed. Every single length and both halves of a pair
// are written through here, which is what keeps them within the bounds.
bool CSVGLengthTraitContainer::storeLength(SVGLength& stored, const SVGLength& wanted) const
{
    SVGLength length = wanted;
    // Clamping comes before the comparison: with a maximum of 1 and 1 already stored, writing an
    // otherwise equal 5 becomes 1 and counts as no change. A keyword is left out because clamping
    // its number could select a different keyword.
    if (length.unit != kSVGLengthKeyword)
        length.value = CTraitContainerSupport::clamp(length.value, m_minimum, m_maximum);
    if (stored == length)
        return false;
    stored = length;
    return true;
}

bool CSVGLengthTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                              const void* source) const
{
    return storeLength(*static_cast<SVGLength*>(destination),
                       *static_cast<const SVGLength*>(source));
}

void CSVGLengthTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGLength*>(out) = *static_cast<const SVGLength*>(value);
}

// The distance is the difference of the plain numbers, without unit conversion: "10" and "25" are
// 15 apart. Bounds play no part, because the texts are only parsed and not stored.
float CSVGLengthTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                            const XPString& a, const XPString& b) const
{
    SVGLength first;
    SVGLength second;
    if (!parseValue(first, a) || !parseValue(second, b))
        return 1.0f;
    return std::fabs(distanceNumber(first) - distanceNumber(second));
}

// Both limits are included, and a keyword passes whatever its number is.
bool CSVGLengthTraitContainer::withinBounds(const SVGLength& length) const
{
    return length.unit == kSVGLengthKeyword
           || (length.value >= m_minimum && length.value <= m_maximum);
}

// A CSS value out of bounds is refused here, whereas storeLength would pull the same number to the
// nearest limit.
bool CSVGLengthTraitContainer::testValidCSSValue(const CSSValue& value) const
{
    SVGLength length;
    return SVGElementConverters::get().getSVGLengthFromCSSValue(value, &length)
           && withinBounds(length);
}

bool CSVGFontSizeTraitContainer::parseValue(SVGLength& out, const XPString& text) const
{
    // Size keywords come from the converter and not from the container's own table. An empty text
    // skips them so that the base parser can give the default.
    if (!text.empty() && SVGElementConverters::get().getFontSizeFromKeyword(text, &out))
        return true;
    return CSVGLengthTraitContainerWithShorthand::parseValue(out, text);
}

bool CSVGFontSizeTraitContainer::testValidCSSValue(const CSSValue& value) const
{
    // The font size conversion decides alone; the bounds are not consulted.
    SVGLength length;
    return SVGElementConverters::get().getFontSizeFromCSSValue(value, &length);
}

bool CFloatNormalOrLengthTraitContainer::parseValue(SVGLength& out, const XPString& text) const
{
    // This gives the same number as "0" and is marked as set, unlike an empty text, which yields
    // the default with its flag.
    if (text == "normal") {
        out.value = 0;
        out.unit = kSVGLengthUserUnits;
        out.isDefault = 0;
        return true;
    }
    return CSVGLengthTraitContainer::parseValue(out, text);
}

CSVGLengthPairTraitContainer::CSVGLengthPairTraitContainer(CTraitContainer*& list, int atom,
                                                           int defaultAttributeAtom,
                                                           unsigned int flags, long namespaceType,
                                                           PAFlag mask, float defaultValue,
                                                           SVGLengthUnit unit)
    : CSVGLengthTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                               defaultValue, unit, -kUnbounded, kUnbounded, sizeof(SVGLengthPair),
                               alignof(SVGLengthPair))
{
    // The base constructor has registered a single length as default. It is replaced with a whole
    // pair because readers of the default, such as the pair animator, cast it to SVGLengthPair.
    m_pairDefault.first = m_pairDefault.second = getDefaultLength();
    setDefaultValue(&m_pairDefault);
}

bool CSVGLengthPairTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                       const XPString& text) const
{
    XPString first;
    XPString rest;
    CTraitContainerSupport::splitFirstToken(text, XPAtom::atom(kTraitAtomCommaAndBlanks), &first,
                                            &rest);
    // With kLengthPair a lone "5" means 5 and 5. Without the flag the second half is parsed from
    // an empty text and becomes the default. "5 10" gives 5 and 10 either way.
    if (rest.empty() && (getFlags() & kLengthPair))
        rest = first;
    SVGLengthPair pair;
    parseValue(pair.first, first);
    parseValue(pair.second, rest);
    return setValueOpaque(element, value, &pair);
}

bool CSVGLengthPairTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                  const void* source) const
{
    SVGLengthPair& stored = *static_cast<SVGLengthPair*>(destination);
    const SVGLengthPair& wanted = *static_cast<const SVGLengthPair*>(source);
    // Both halves are stored before the results are combined. Calling storeLength directly inside
    // the || would skip the second half whenever the first one changed.
    const bool first = storeLength(stored.first, wanted.first);
    const bool second = storeLength(stored.second, wanted.second);
    return first || second;
}

void CSVGLengthPairTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGLengthPair*>(out) = *static_cast<const SVGLengthPair*>(value);
}

CSVGLengthArrayTraitContainer::CSVGLengthArrayTraitContainer(
    CTraitContainer*& list, int atom, int defaultAttributeAtom, unsigned int flags,
    long namespaceType, PAFlag mask, const SVGObjectArray<SVGLength>& defaultValue,
    unsigned int tupleSize, SVGLengthArrayValidator validator)
    : CSVGLengthTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask, 0,
                               kSVGLengthUserUnits, -kUnbounded, kUnbounded,
                               sizeof(SVGObjectArray<SVGLength>),
                               alignof(SVGObjectArray<SVGLength>))
    , m_arrayDefault(defaultValue)
    , m_tupleSize(tupleSize)
    , m_validator(validator)
{
    // Replaces the single length registered by the base constructor, since values of this trait
    // are read as arrays. The 0 user units passed to the base remain the fallback for single
    // elements.
    setDefaultValue(&m_arrayDefault);
}

bool CSVGLengthArrayTraitContainer::parseArray(const XPString& text,
                                               SVGObjectArray<SVGLength>& out) const
{
    StringTokenizer tokens(text, XPAtom::atom(kTraitAtomCommaAndBlanks));
    SVGObjectArray<SVGLength> lengths;
    // The array gets its full size before any token is read, so running out of memory shows up
    // here, while `out` is still untouched.
    if (!lengths.resize(uint32_t(tokens.countTokens())))
        return false;
    for (uint32_t i = 0; i < lengths.getCount(); ++i)
        parseValue(lengths[i], tokens.nextToken());
    // Swapping at the end hands over the finished array without copying it, and the previous
    // contents of `out` go away with the local.
    out.swap(lengths);
    return true;
}

bool CSVGLengthArrayTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                        const XPString& text) const
{
    SVGObjectArray<SVGLength> lengths;
    // If the array cannot be built, the stored value is left as it was.
    if (!parseArray(text, lengths))
        return false;
    return setValueOpaque(element, value, &lengths);
}

bool CSVGLengthArrayTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                   const void* source) const
{
    // Elements do not pass through storeLength, so they are not clamped; the validator given to
    // the constructor goes along with the array instead.
    return storeArray<SVGLength>(destination, source, m_validator);
}

void CSVGLengthArrayTraitContainer::getValueOpaque(void* out, const void* value) const
{
    // Both sides must already be constructed arrays, because assign works on an existing object
    // and not on raw memory.
    static_cast<SVGObjectArray<SVGLength>*>(out)->assign(
        *static_cast<const SVGObjectArray<SVGLength>*>(value));
}

void CSVGLengthArrayTraitContainer::initialize(void* value) const
{
    // An array is an object with a constructor, so the raw trait memory must go through this
    // before setValueOpaque or getValueOpaque may use it.
    constructValue<SVGObjectArray<SVGLength>>(value);
}

void CSVGLengthArrayTraitContainer::destroyTraitValue(void* value) const
{
    // The counterpart of initialize; afterwards the memory holds no array until it is initialized
    // again.
    destroyValue<SVGObjectArray<SVGLength>>(value);
}

CTraitAnimator* CSVGLengthTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                           unsigned int valueOffset) const
{
    // The animator is allocated with new and keeps using this container for parsing, so the
    // container must outlive it. Nothing here deletes it, which leaves that to the caller.
    return new CSVGLengthTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CSVGLengthPairTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                               unsigned int valueOffset) const
{
    // The inherited version would create an animator that treats the value as one length and never
    // moves the second half. The pair animator in turn relies on the default being an
    // SVGLengthPair.
    return new CSVGLengthPairTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CSVGLengthArrayTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                                unsigned int valueOffset) const
{
    // Arrays need an animator of their own as well, because the trait memory holds an array object
    // and not an SVGLength.
    return new CSVGLengthArrayTraitAnimator(element, this, valueOffset);
}

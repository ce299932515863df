/*
 * Reads attribute texts and CSS values as single numbers, stores them in raw value memory and
 * makes their animators. An integer or float text is first read into a local number by
 * parseOwnValue or parseValue, and then goes through setValueOpaque, which writes the destination
 * and reports whether it did. Since parseValue is virtual, the percentage and repeat-count classes
 * replace only the reading and share the storing, clamping and distance of CFloatTraitContainer.
 * Namespace types need the element's document for their lookup, while the unused attribute stores
 * nothing at all.
 */
#include "CScalarTraitContainers.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "CDiscreteTraitAnimators.h"
#include "CNumberTraitAnimators.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "SVGTraitDocument.h"
#include "SVGTraitElement.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPDocument.h"
#include "XPParser.h"
#include "XPStringUtils.h"

namespace {

// The namespace type of a name no known namespace claims.
const int32_t kUnknownNamespaceType = 2;

// A number without bounds of its own keeps any finite value: a far
// coordinate clamped nearer moves what it bounds into or out of view.
const float kUnbounded = std::numeric_limits<float>::max();

} // namespace

// The last argument is the value's size: 0 here, where the containers below pass the sizeof of
// their number. The flags also go on unchanged, without the kAnimatedByAnimate that those
// containers add.
CUnusedAttributeTraitContainer::CUnusedAttributeTraitContainer(CTraitContainer*& list, int atom,
                                                               int defaultAttributeAtom,
                                                               unsigned int flags,
                                                               long namespaceType, PAFlag mask)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask, 0)
{
    setDefaultValue(&XPAtom::atom(0));
}

// The destination is not touched, and false reports that nothing changed, whatever the text is.
bool CUnusedAttributeTraitContainer::setTraitValueString(SVGTraitElement*, void*,
                                                         const XPString&) const
{
    return false;
}

bool CUnusedAttributeTraitContainer::setValueOpaque(SVGTraitElement*, void*, const void*) const
{
    return false;
}

CNamespaceTraitContainer::CNamespaceTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   long defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(int32_t), alignof(int32_t))
    , m_default(int32_t(defaultValue))
{
    // Done in the body because the base class is constructed before m_default, which holds no
    // value yet while the base constructor runs.
    setDefaultValue(&m_default);
}

// Fails without touching the value when there is no element or no trait document. Otherwise a type
// is stored even for a text that names nothing: an empty text, for one, gives
// kUnknownNamespaceType.
bool CNamespaceTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                   const XPString& text) const
{
    const SVGTraitDocument* document = element ? element->getTraitDocument() : nullptr;
    if (!document)
        return false;
    int32_t type = kUnknownNamespaceType;
    if (!text.empty()) {
        const XPParser* parser = document->getParser();
        // A final colon marks a prefix, so "svg:" is looked up as "svg". The test for an empty
        // text above keeps length() - 1 from wrapping around. Without a parser even a text with a
        // colon goes to the catalog of namespaces below.
        if (parser && text[text.length() - 1] == ':') {
            type = parser->getNamespaceTypeFromPrefix(text.substr(0, text.length() - 1));
        } else if (const XPDocument* owner = element->getXPOwnerDocument()) {
            // The type keeps its preset value when the catalog has no entry for the text.
            if (const XPNamespace* ns = owner->getNamespaceCatalog()->find(text))
                type = ns->getType();
        }
    }
    return setValueOpaque(element, value, &type);
}

bool CNamespaceTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                              const void* source) const
{
    return storeIfDifferent<int32_t>(destination, source);
}

void CNamespaceTraitContainer::getValueOpaque(void* out, const void* value) const
{
    // Copies bytes rather than assigning, so neither pointer has to be typed or aligned as an
    // int32_t.
    std::memcpy(out, value, sizeof(int32_t));
}

CIntTraitContainer::CIntTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                       unsigned int flags, long namespaceType, PAFlag mask,
                                       int defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(int32_t), alignof(int32_t))
    , m_default(defaultValue)
{
    setDefaultValue(&m_default);
}

// Writes exactly four bytes to out and compares nothing; setTraitValueString therefore reads into
// a local first and leaves the comparison with the stored value to setValueOpaque.
void CIntTraitContainer::parseOwnValue(SVGTraitElement*, const XPString& text, void* out) const
{
    const int32_t number = CTraitContainerSupport::readInteger(text);
    std::memcpy(out, &number, sizeof number);
}

bool CIntTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                             const XPString& text) const
{
    int32_t number = 0;
    parseOwnValue(element, text, &number);
    return setValueOpaque(element, value, &number);
}

bool CIntTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                        const void* source) const
{
    return storeIfDifferent<int32_t>(destination, source);
}

void CIntTraitContainer::getValueOpaque(void* out, const void* value) const
{
    std::memcpy(out, value, sizeof(int32_t));
}

// Both texts are read afresh, so no stored value is involved: "3" and "-5" are 8 apart.
float CIntTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                      const XPString& a, const XPString& b) const
{
    // Widening one operand makes the whole subtraction 64-bit. The extremes of the int range lie
    // 4294967295 apart, which 32 bits with a sign could not hold.
    const int64_t difference =
        int64_t(CTraitContainerSupport::readInteger(a)) - CTraitContainerSupport::readInteger(b);
    return float(difference < 0 ? -difference : difference);
}

// The separators and the linked container are for the template; the arguments after them follow
// the order of CIntTraitContainer's constructor.
CLinkedIntTraitContainer::CLinkedIntTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   int defaultValue, CTraitContainer* linked)
    : TLinkedTraitContainer(kTraitAtomCommaAndBlanks, linked, list, atom, defaultAttributeAtom,
                            flags, namespaceType, mask, defaultValue)
{
}

// The default is kept as given, not clamped, so a caller has to pass one that lies between minimum
// and maximum.
CFloatTraitContainer::CFloatTraitContainer(CTraitContainer*& list, int atom,
                                           int defaultAttributeAtom, unsigned int flags,
                                           long namespaceType, PAFlag mask, float defaultValue,
                                           float minimum, float maximum)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(float), alignof(float))
    , m_default(defaultValue)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    setDefaultValue(&m_default);
}

// Gives the number before clamping. The string setter and getDistance both call it virtually, so
// an override changes the two together.
float CFloatTraitContainer::parseValue(const XPString& text) const
{
    return XPStringUtils::parseNumber(text, 0);
}

bool CFloatTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                               const XPString& text) const
{
    const float number = parseValue(text);
    return setValueOpaque(element, value, &number);
}

// Looks only at the first item of the value. A missing value, a missing item or any type other
// than CSS_NUMBER returns false and leaves the stored number as it was.
bool CFloatTraitContainer::setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                                            const CSSValue* value) const
{
    const CSSValue* first = value ? value->item(0) : nullptr;
    if (!first || first->getPrimitiveType() != CSS_NUMBER)
        return false;
    const float number = first->getFloatValue(CSS_NUMBER);
    return setValueOpaque(element, block, &number);
}

// The string and CSS setters both end here, so the bounds are applied in one place. With bounds 0
// and 1, a source of 1.5 is stored as 1, and storing 1.5 again returns false.
bool CFloatTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                          const void* source) const
{
    const float number =
        CTraitContainerSupport::clamp(*static_cast<const float*>(source), m_minimum, m_maximum);
    // Comparing bits instead of values means that 0 and -0, though equal as floats, count as a
    // change.
    if (std::memcmp(destination, &number, sizeof number) == 0)
        return false;
    std::memcpy(destination, &number, sizeof number);
    return true;
}

void CFloatTraitContainer::getValueOpaque(void* out, const void* value) const
{
    std::memcpy(out, value, sizeof(float));
}

// Measures the numbers as read, without the bounds: with a maximum of 1, "0" and "5" are still 5
// apart.
float CFloatTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                        const XPString& a, const XPString& b) const
{
    return std::fabs(parseValue(a) - parseValue(b));
}

float CFloatOrPercentTraitContainer::parseValue(const XPString& text) const
{
    // Whatever follows the percent sign is ignored. "50%" gives 50 * 0.01 = 0.5, and a text
    // without the sign is read as a plain number; clamping comes later, in setValueOpaque.
    const XPString::size_type percent = text.find('%');
    if (percent == XPString::npos)
        return CFloatTraitContainer::parseValue(text);
    return XPStringUtils::parseNumber(text.substr(0, percent), 0) * 0.01f;
}

// The bounds have to stay this wide: a minimum of 0 would clamp the markers kIndefinite (-1) and
// kNoCount (-2) to 0 when they are stored.
CRepeatCountTraitContainer::CRepeatCountTraitContainer(CTraitContainer*& list, int atom,
                                                       int defaultAttributeAtom,
                                                       unsigned int flags, long namespaceType,
                                                       PAFlag mask, float defaultValue)
    : CFloatTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                           defaultValue, -kUnbounded, kUnbounded)
{
}

float CRepeatCountTraitContainer::parseValue(const XPString& text) const
{
    if (text.empty())
        return kNoCount;
    // The keyword is matched exactly, blanks and case included.
    if (XPAtom::stringID(text) == kTraitAtomIndefinite)
        return kIndefinite;
    const float count = CFloatTraitContainer::parseValue(text);
    // Keeps real counts apart from the negative markers: "2.5" stays 2.5, while "0" and "-1" both
    // become -2, so a written -1 cannot pass for indefinite. A NaN fails the comparison and
    // becomes -2 too.
    return count > 0 ? count : kNoCount;
}

// Each call makes a new animator, which refers back to this container; the container therefore has
// to outlive it.
CTraitAnimator* CIntTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                     unsigned int valueOffset) const
{
    return new CIntTraitAnimator(element, this, valueOffset);
}

// Without this override the class would inherit the animator for a lone integer, but its value is
// an integer together with a linked one.
CTraitAnimator* CLinkedIntTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                           unsigned int valueOffset) const
{
    return new CDiscreteTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CFloatTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                       unsigned int valueOffset) const
{
    return new CFloatTraitAnimator(element, this, valueOffset);
}

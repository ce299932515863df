/*
 * Turns texts and CSS identifiers into keyword numbers and stores them in an element's trait
 * values. Text goes through the virtual parseValue to setValueOpaque, so a subclass that reads or
 * stores a keyword differently overrides just that step. The keyword is the first 32-bit word of
 * each value, and a store returns true only when that word changes. The variant with a change time
 * appends a second word, which has its own write and copy steps because the shared store leaves it
 * alone.
 */
#include "CEnumTraitContainers.h"

#include <cstring>

#include "CDiscreteTraitAnimators.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "CTraitContainerSupport.h"
#include "SVGElementConverters.h"
#include "SVGTraitDocument.h"
#include "SVGTraitElement.h"
#include "TraitAtoms.h"
#include "XPStringUtils.h"

namespace {

// The constructor of CBoolTraitContainer passes the length 2 by hand, so a row added here needs
// that count raised too.
const CTraitContainer::EnumValue kBooleanKeywords[] = {
    {kTraitAtomTrue, 1},
    {kTraitAtomFalse, 0},
};

// Reads just the first word, which fits both a bare keyword and a CEnumWithTime; memcpy asks
// nothing of the pointer's type or alignment.
int32_t keywordOf(const void* value)
{
    int32_t keyword;
    std::memcpy(&keyword, value, sizeof keyword);
    return keyword;
}

// Reads the destination before writing, so it must already hold a keyword. Storing 2 over 2
// returns false and writes nothing; storing 2 over 1 returns true.
bool storeKeyword(void* destination, int32_t keyword)
{
    if (keywordOf(destination) == keyword)
        return false;
    std::memcpy(destination, &keyword, sizeof keyword);
    return true;
}

} // namespace

CEnumTraitContainer::CEnumTraitContainer(CTraitContainer*& list, int atom,
                                         int defaultAttributeAtom, unsigned int flags,
                                         long namespaceType, PAFlag mask,
                                         unsigned int defaultValue, unsigned int keywordCount,
                                         const EnumValue* keywords)
    : CEnumTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                          defaultValue, keywordCount, keywords, sizeof(int32_t))
{
}

// The value size is a parameter so that a subclass can keep more behind the keyword. The keyword
// must stay first, since the alignment and the shared accessors are those of one int32_t. A null
// table forces the count to 0, so no lookup walks through a null pointer.
CEnumTraitContainer::CEnumTraitContainer(CTraitContainer*& list, int atom,
                                         int defaultAttributeAtom, unsigned int flags,
                                         long namespaceType, PAFlag mask,
                                         unsigned int defaultValue, unsigned int keywordCount,
                                         const EnumValue* keywords, unsigned int valueByteSize)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate | kDiscrete,
                      namespaceType, mask, valueByteSize, alignof(int32_t))
    , m_default{int32_t(defaultValue), 0}
    , m_keywordCount(keywords ? keywordCount : 0)
    , m_keywords(keywords)
{
    // The default is a whole CEnumWithTime with time 0, so the same address serves the four-byte
    // values and the longer timed ones.
    setDefaultValue(&m_default);
}

bool CEnumTraitContainer::findKeyword(const XPString& text, ProxyEnum& result) const
{
    return parseEnumValue(text, m_keywordCount, m_keywords, true, result);
}

ProxyEnum CEnumTraitContainer::parseValue(SVGTraitElement*, const XPString& text) const
{
    // Starting from the default lets the result of findKeyword go unread: a text missing from the
    // table falls back to this number.
    ProxyEnum keyword = m_default.keyword;
    findKeyword(text, keyword);
    return keyword;
}

// Writes without comparing, so unlike setValueOpaque it may be given memory that holds no value
// yet. The memory must have room for four bytes.
void CEnumTraitContainer::parseOwnValue(SVGTraitElement* element, const XPString& text,
                                        void* out) const
{
    const int32_t keyword = parseValue(element, text);
    std::memcpy(out, &keyword, sizeof keyword);
}

bool CEnumTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                              const XPString& text) const
{
    // The virtual call picks up a subclass's syntax, such as that of glyph orientations. What is
    // passed on is a lone keyword, so an override of setValueOpaque must not read a change time
    // from its source.
    const ProxyEnum keyword = parseValue(element, text);
    return setValueOpaque(element, value, &keyword);
}

bool CEnumTraitContainer::setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                                           const CSSValue* value) const
{
    // A value of another kind returns false and leaves the stored keyword alone, whereas an
    // unknown identifier goes on and stores the default.
    if (!value || value->getPrimitiveType() != CSS_IDENT)
        return false;
    XPString identifier = value->getStringValue();
    XPStringUtils::tolower(identifier);
    const ProxyEnum keyword = parseValue(element, identifier);
    return setValueOpaque(element, block, &keyword);
}

bool CEnumTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                         const void* source) const
{
    return storeKeyword(destination, keywordOf(source));
}

void CEnumTraitContainer::getValueOpaque(void* out, const void* value) const
{
    std::memcpy(out, value, sizeof(int32_t));
}

// Lower-cases only for CSS properties; for other traits the case has to match the table. It asks
// findKeyword rather than parseValue, because parseValue hides a failed match behind the default.
bool CEnumTraitContainer::testValidCSSValue(const CSSValue& value) const
{
    XPString text = value.getStringValue();
    if (traitIsCSSProperty())
        XPStringUtils::tolower(text);
    ProxyEnum keyword = 0;
    return findKeyword(text, keyword);
}

CLinkedEnumTraitContainer::CLinkedEnumTraitContainer(CTraitContainer*& list, int atom,
                                                     int defaultAttributeAtom,
                                                     unsigned int flags, long namespaceType,
                                                     PAFlag mask, unsigned int defaultValue,
                                                     unsigned int keywordCount,
                                                     const EnumValue* keywords,
                                                     CTraitContainer* linked)
    : TLinkedTraitContainer(kTraitAtomBlanks, linked, list, atom, defaultAttributeAtom, flags,
                            namespaceType, mask, defaultValue, keywordCount, keywords)
{
}

CBoolTraitContainer::CBoolTraitContainer(CTraitContainer*& list, int atom,
                                         int defaultAttributeAtom, unsigned int flags,
                                         long namespaceType, PAFlag mask, bool defaultValue)
    : CEnumTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                          defaultValue ? 1 : 0, 2, kBooleanKeywords)
{
}

// Looks at one byte of the source, so a plain bool can be passed where the base class would read
// four bytes. The result is normalised to 0 or 1, which keeps the comparison in storeKeyword
// meaningful: a source byte of 7 over a stored 1 is no change.
bool CBoolTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                         const void* source) const
{
    return storeKeyword(destination, *static_cast<const unsigned char*>(source) != 0 ? 1 : 0);
}

ProxyEnum CGlyphOrientationTraitContainer::parseValue(SVGTraitElement* element,
                                                      const XPString& text) const
{
    ProxyEnum keyword = getDefaultKeyword();
    // Empty text gets the default without running the CSS parser.
    if (text.empty())
        return keyword;
    // The block stays in a local variable because the value taken from it is used until the end of
    // the method.
    const auto block =
        CTraitContainerSupport::parseAsProperty(getTraitAtomID(), text, element);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    if (!value)
        return keyword;
    const ISVGElementConverters& converters = SVGElementConverters::get();
    SVGGlyphOrientation converted = kSVGGlyphOrientation0;
    // One class serves both properties; the trait's own atom picks the converter. A failed
    // conversion leaves keyword at the default.
    const bool vertical = getTraitAtomID() == kTraitAtomGlyphOrientationVertical;
    if (vertical ? converters.getGlyphOrientationVerticalFromCSSValue(*value, &converted)
                 : converters.getGlyphOrientationHorizontalFromCSSValue(*value, &converted))
        keyword = converted;
    return keyword;
}

CEnumWithTimeTraitContainer::CEnumWithTimeTraitContainer(CTraitContainer*& list, int atom,
                                                         int defaultAttributeAtom,
                                                         unsigned int flags, long namespaceType,
                                                         PAFlag mask, unsigned int defaultValue,
                                                         unsigned int keywordCount,
                                                         const EnumValue* keywords)
    : CEnumTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                          defaultValue, keywordCount, keywords, sizeof(CEnumWithTime))
{
}

// Stamps the time before the base class stores the keyword, and does so even when the keyword
// turns out equal. The result speaks for the keyword alone. Without an element or a document the
// time is 0.
bool CEnumWithTimeTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                      const XPString& text) const
{
    const SVGTraitDocument* document = element ? element->getTraitDocument() : nullptr;
    setChangedTime(value, document ? document->getMainTimelineTime() : 0);
    return CEnumTraitContainer::setTraitValueString(element, value, text);
}

// The time is copied separately because setValueOpaque moves only the keyword. With keyword 1 on
// both sides and times 500 and 900, the destination ends with 900 and the call returns false.
bool CEnumWithTimeTraitContainer::copyValueOpaque(SVGTraitElement* element, void* destination,
                                                  const void* source) const
{
    static_cast<CEnumWithTime*>(destination)->changedTime =
        static_cast<const CEnumWithTime*>(source)->changedTime;
    return setValueOpaque(element, destination, source);
}

// Copies both words, so out must have room for a CEnumWithTime, not just for a keyword.
void CEnumWithTimeTraitContainer::getValueOpaque(void* out, const void* value) const
{
    std::memcpy(out, value, sizeof(CEnumWithTime));
}

void CEnumWithTimeTraitContainer::setChangedTime(void* value, long time) const
{
    static_cast<CEnumWithTime*>(value)->changedTime = int32_t(time);
}

// The container keeps no pointer to the new animator, so it belongs to the caller. The animator
// holds this container and calls it back with the from or to text.
CTraitAnimator* CEnumTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                      unsigned int valueOffset) const
{
    return new CEnumTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CLinkedEnumTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                            unsigned int valueOffset) const
{
    // The plain discrete animator hands over the whole text, so the keyword and its linked value
    // switch together.
    return new CDiscreteTraitAnimator(element, this, valueOffset);
}

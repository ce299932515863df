/*
 * Turns list texts into arrays of floats, arrays of strings or a string list, and keeps them as
 * trait values. For the two array kinds, a text is parsed into a local array and then handed to
 * setValueOpaque, which passes the container's validator to storeArray, so values set from text
 * and values set directly meet the same check. The string list instead compares and replaces the
 * stored list in place. Every container hands the base a default that it holds as a member, and
 * pairs initialize with destroyTraitValue for the same value type.
 */
#include "CListTraitContainers.h"

#include "CArrayTraitAnimators.h"
#include "CDiscreteTraitAnimators.h"
#include "CTraitContainerSupport.h"
#include "StringTokenizer.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPStringUtils.h"

namespace {

// A number of a list; a percentage counts as its hundredth.
float readListNumber(const XPString& token)
{
    const float number = XPStringUtils::parseNumber(token, 0);
    // The percent sign is looked for anywhere in the token, so a token "50%" that parseNumber
    // reads as 50 enters the list as 0.5.
    return token.find('%') == XPString::npos ? number : number / 100;
}

// Flat lists and the inside of a tuple both split with this one set, so a tuple's numbers follow
// the same separator rules as a plain list.
const XPString& numberSeparators()
{
    return XPAtom::atom(kTraitAtomCommaAndBlanks);
}

} // namespace

// The size and alignment given to the base describe the array object itself, not its elements, and
// must stay in step with the type used in initialize and destroyTraitValue.
CSVGFloatArrayTraitContainer::CSVGFloatArrayTraitContainer(
    CTraitContainer*& list, int atom, int defaultAttributeAtom, unsigned int flags,
    long namespaceType, PAFlag mask, const SVGObjectArray<float>& defaultValue,
    unsigned int tupleSize, SVGFloatArrayValidator validator)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGObjectArray<float>), alignof(SVGObjectArray<float>))
    , m_arrayDefault(defaultValue)
    , m_tupleSize(tupleSize)
    , m_validator(validator)
{
    // The default is registered in the body because members are constructed after the base; the
    // address is that of the container's own copy, not of the caller's argument.
    setDefaultValue(&m_arrayDefault);
}

// Fills out[first] to out[first + m_tupleSize - 1]; the caller must have sized the array to hold
// them. Counting the tokens before reading means that a tuple of the wrong length writes nothing.
bool CSVGFloatArrayTraitContainer::readTuple(const XPString& text, SVGObjectArray<float>& out,
                                             uint32_t first) const
{
    StringTokenizer tokens(text, numberSeparators());
    if (uint32_t(tokens.countTokens()) != m_tupleSize)
        return false;
    for (uint32_t i = 0; i < m_tupleSize; ++i)
        out[first + i] = readListNumber(tokens.nextToken());
    return true;
}

bool CSVGFloatArrayTraitContainer::parseArray(const XPString& text,
                                              SVGObjectArray<float>& out) const
{
    // Parsing works on a local array, so every early return leaves the caller's array as it was.
    SVGObjectArray<float> numbers;
    if (m_tupleSize == 0) {
        StringTokenizer tokens(text, numberSeparators());
        if (!numbers.resize(uint32_t(tokens.countTokens())))
            return false;
        for (uint32_t i = 0; i < numbers.getCount(); ++i)
            numbers[i] = readListNumber(tokens.nextToken());
    } else {
        StringTokenizer tuples(text, XPAtom::atom(kTraitAtomSemicolon));
        // The product is taken in 64 bits so that a huge text cannot wrap around to a small count.
        // With a tuple size of 4, "0 0 1 1;0 0 1 1" has 2 tuples and needs 8 numbers.
        const uint64_t count = uint64_t(tuples.countTokens()) * m_tupleSize;
        if (count > UINT32_MAX || !numbers.resize(uint32_t(count)))
            return false;
        // The count is a multiple of the tuple size, so the last step lands exactly on the end;
        // for 8 numbers in fours, first takes the values 0 and 4.
        for (uint32_t first = 0; first < numbers.getCount(); first += m_tupleSize) {
            if (!readTuple(tuples.nextToken(), numbers, first))
                return false;
        }
    }
    out.swap(numbers);
    return true;
}

bool CSVGFloatArrayTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                       const XPString& text) const
{
    SVGObjectArray<float> numbers;
    // A text that cannot be parsed returns false here, before the stored value is touched.
    if (!parseArray(text, numbers))
        return false;
    return setValueOpaque(element, value, &numbers);
}

bool CSVGFloatArrayTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                  const void* source) const
{
    return storeArray<float>(destination, source, m_validator);
}

void CSVGFloatArrayTraitContainer::getValueOpaque(void* out, const void* value) const
{
    // This assigns rather than constructs, so out must already hold a live array.
    static_cast<SVGObjectArray<float>*>(out)->assign(
        *static_cast<const SVGObjectArray<float>*>(value));
}

void CSVGFloatArrayTraitContainer::initialize(void* value) const
{
    constructValue<SVGObjectArray<float>>(value);
}

void CSVGFloatArrayTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGObjectArray<float>>(value);
}

bool CSVGFloatArrayTraitContainer::validateKeyTimes(const SVGObjectArray<float>& times)
{
    if (times.empty())
        return true;
    // The comparisons are written so that NaN fails as well: NaN != 0 is true, and NaN <= 1 is
    // false and then negated.
    if (times[0] != 0 || !(times[times.getCount() - 1] <= 1))
        return false;
    for (uint32_t i = 1; i < times.getCount(); ++i) {
        // Equal neighbours pass, so "0;0.5;0.5;1" is accepted while 0, 0.6, 0.5 is rejected at the
        // third number. Together with the test of both ends, this keeps every time within 0 and 1.
        if (!(times[i] >= times[i - 1]))
            return false;
    }
    return true;
}

bool CSVGFloatArrayTraitContainer::validateKeySplines(const SVGObjectArray<float>& splines)
{
    for (float number : splines) {
        // Negating the whole range test also rejects NaN, which a test for below 0 or above 1
        // would let through. An empty array passes.
        if (!(number >= 0 && number <= 1))
            return false;
    }
    return true;
}

CStringArrayTraitContainer::CStringArrayTraitContainer(
    CTraitContainer*& list, int atom, int defaultAttributeAtom, unsigned int flags,
    long namespaceType, PAFlag mask, const SVGObjectArray<XPString>& defaultValue,
    SVGStringArrayValidator validator)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGObjectArray<XPString>), alignof(SVGObjectArray<XPString>))
    , m_arrayDefault(defaultValue)
    , m_validator(validator)
{
    setDefaultValue(&m_arrayDefault);
}

bool CStringArrayTraitContainer::parseArray(const XPString& text,
                                            SVGObjectArray<XPString>& out) const
{
    // There is one segment more than there are semicolons, so empty segments keep their place:
    // "a;;b" gives three texts with an empty one in the middle, and an empty text gives one empty
    // entry.
    uint64_t count = 1;
    for (XPString::size_type i = 0; i < text.length(); ++i)
        count += text[i] == ';';
    SVGObjectArray<XPString> texts;
    if (count > UINT32_MAX || !texts.resize(uint32_t(count)))
        return false;
    XPString::size_type start = 0;
    for (uint32_t i = 0; i < texts.getCount(); ++i) {
        XPString::size_type end = text.find(';', start);
        // The last segment has no semicolon after it and runs to the end of the text.
        if (end == XPString::npos)
            end = text.length();
        texts[i] = text.substr(start, end - start);
        // Trimming comes after the split, so blanks around a semicolon disappear while those
        // inside a segment are not at either end and stay.
        XPStringUtils::stripBlanks(texts[i], true, true);
        // After the last segment this lies one past the length, but the loop has then used up its
        // count and start is not read again.
        start = end + 1;
    }
    out.swap(texts);
    return true;
}

bool CStringArrayTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                     const XPString& text) const
{
    SVGObjectArray<XPString> texts;
    if (!parseArray(text, texts))
        return false;
    return setValueOpaque(element, value, &texts);
}

bool CStringArrayTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                const void* source) const
{
    return storeArray<XPString>(destination, source, m_validator);
}

void CStringArrayTraitContainer::initialize(void* value) const
{
    constructValue<SVGObjectArray<XPString>>(value);
}

void CStringArrayTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGObjectArray<XPString>>(value);
}

// Unlike the two array containers, this one adds kDiscrete to the flags and takes no validator.
CSVGStringListTraitContainer::CSVGStringListTraitContainer(CTraitContainer*& list, int atom,
                                                           int defaultAttributeAtom,
                                                           unsigned int flags, long namespaceType,
                                                           PAFlag mask,
                                                           const SVGStringList& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate | kDiscrete,
                      namespaceType, mask, sizeof(SVGStringList), alignof(SVGStringList))
    , m_listDefault(defaultValue)
{
    setDefaultValue(&m_listDefault);
}

bool CSVGStringListTraitContainer::setTraitValueString(SVGTraitElement*, void* value,
                                                       const XPString& text) const
{
    SVGStringList& stored = *static_cast<SVGStringList*>(value);
    // The comparison is on text: the stored list is joined again and matched against the input. A
    // text that differs in any character from the joined form is stored and reported as a change,
    // even if it names the same entries.
    if (stored.BuildDelimitedString(SVGStringList::stdDelim) == text)
        return false;
    stored.Replace(text, SVGStringList::stdDelim);
    return true;
}

bool CSVGStringListTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                  const void* source) const
{
    SVGStringList& stored = *static_cast<SVGStringList*>(destination);
    const SVGStringList& wanted = *static_cast<const SVGStringList*>(source);
    // Here the lists themselves are compared, without going through text; a match returns false to
    // report that nothing changed.
    if (stored.Compare(wanted))
        return false;
    stored.Replace(wanted);
    return true;
}

void CSVGStringListTraitContainer::initialize(void* value) const
{
    constructValue<SVGStringList>(value);
}

void CSVGStringListTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGStringList>(value);
}

CTraitAnimator* CSVGFloatArrayTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                               unsigned int valueOffset) const
{
    // Each call allocates a new animator and the container keeps no pointer to it. The animator
    // receives this container, which supplies the parsing and storing for the type.
    return new CSVGFloatArrayTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CSVGStringListTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                               unsigned int valueOffset) const
{
    return new CSVGStringListTraitAnimator(element, this, valueOffset);
}

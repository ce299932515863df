/*
 * Parses path data and point lists into SVGPathType values, keeps them in trait memory and creates
 * their animators. Both text setters parse into a local path and pass it to storeParsedPath, which
 * swaps it in only when it differs, so a value is never left half written. The animators come back
 * to the same parsers through parsePath. Errors in the text go through reportError, which adds the
 * element's id, and for point lists its tag, before the message is shown.
 */
#include "CPathTraitContainers.h"

#include <cstring>
#include <new>

#include "CPathTraitAnimators.h"
#include "CTraitContainerSupport.h"
#include "SVGPathDataParser.h"
#include "SVGPathDataTokenizer.h"
#include "SVGTraitElement.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPGrowth.h"
#include "XPMemory.h"
#include "XPZString.h"

namespace {

// The ^n marks are filled by number in reportError and parsePathPoly, so their numbering must
// agree with the order of the Replace calls there.
const char kNamedElementPathError[] = "$$$/SVGDOM/PathData_NamedEltPlusParam=element '^1': ^2";
const char kNamedElementPolyError[] = "$$$/SVGDOM/PolyData_NamedEltTagParam=<^1> element '^2': ^3";
const char kPolyBadData[] = "$$$/Error/PolyData_BadData=bad <^1> data '^2'";
const char kPolyOddCount[] = "$$$/Error/PolyData_OddNumOfCoords=odd number of <^1> coordinates";

// A plain-text parameter of a localised message.
ZString parameter(const char* key, const XPString& text)
{
    // The key and the text are joined into one string: "$$$ID=" with the id "p1" becomes
    // "$$$ID=p1".
    XPString keyed(key);
    keyed += text;
    return ZString(keyed.c_str(), keyed.length());
}

XPZString message(const char* key)
{
    return XPZString(key, std::strlen(key));
}

// The numbers of a point list, grown as they come.
class NumberList {
public:
    NumberList() = default;
    // The list owns its buffer and frees it in the destructor; a copy would free the same buffer
    // twice.
    NumberList(const NumberList&) = delete;
    NumberList& operator=(const NumberList&) = delete;
    ~NumberList() { svg_free(m_numbers); }

    // False when memory runs out.
    bool append(float number)
    {
        if (m_count == m_capacity) {
            // The limit keeps the size in bytes within 32 bits. The result goes to a separate
            // variable first, so that a null does not overwrite the pointer the destructor has to
            // free.
            const uint32_t capacity = XPGrownCapacity(m_capacity, UINT32_MAX / sizeof(float));
            auto* grown = static_cast<float*>(svg_realloc(m_numbers, capacity * sizeof(float)));
            if (capacity == 0 || !grown)
                return false;
            m_numbers = grown;
            m_capacity = capacity;
        }
        m_numbers[m_count++] = number;
        return true;
    }
    uint32_t count() const { return m_count; }
    // Needs at least one number, as the unsigned count would wrap below 0; the caller drops only
    // from an odd count.
    void dropLast() { --m_count; }
    const float* numbers() const { return m_numbers; }

private:
    float* m_numbers = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

} // namespace

CPathTraitContainer::CPathTraitContainer(CTraitContainer*& list, int atom,
                                         int defaultAttributeAtom, unsigned int flags,
                                         long namespaceType, PAFlag mask,
                                         const SVGPathType& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGPathType), alignof(SVGPathType))
    , m_pathDefault(defaultValue)
{
    // Done in the body because m_pathDefault does not exist yet while the base constructor runs.
    setDefaultValue(&m_pathDefault);
}

bool CPathTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                         const void* source) const
{
    return storeIfDifferent<SVGPathType>(destination, source);
}

// Assigns to an existing object, so out must already hold a constructed SVGPathType, not raw
// memory.
void CPathTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGPathType*>(out) = *static_cast<const SVGPathType*>(value);
}

void CPathTraitContainer::initialize(void* value) const
{
    constructValue<SVGPathType>(value);
}

void CPathTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGPathType>(value);
}

bool CPathTraitContainer::storeParsedPath(void* value, SVGPathType& parsed)
{
    SVGPathType& stored = *static_cast<SVGPathType*>(value);
    if (stored == parsed)
        return false;
    // The swap avoids copying the arrays; the old path ends up in parsed and goes away with the
    // caller's local variable.
    stored.swap(parsed);
    return true;
}

void CPathTraitContainer::reportError(const SVGTraitElement* element, const XPZString& error,
                                      bool namesTag)
{
    // Without an element, or without a context for it, the message is dropped silently.
    if (!element || !element->getSVGContext())
        return;
    const XPString id = element->getAttribute(XPAtom::atom(kTraitAtomId));
    if (id.empty()) {
        CTraitContainerSupport::report(element, error);
        return;
    }
    XPZString wrapped = message(namesTag ? kNamedElementPolyError : kNamedElementPathError);
    // Counts the marks as they are filled. With a tag, the tag is ^1, the id ^2 and the error ^3;
    // without one, the id is ^1 and the error ^2.
    unsigned char next = 1;
    if (namesTag)
        wrapped.zstring().Replace(next++, parameter("$$$LocalName=", element->getLocalName()));
    wrapped.zstring().Replace(next++, parameter("$$$ID=", id));
    wrapped.zstring().Replace(next, error.zstring());
    CTraitContainerSupport::report(element, wrapped);
}

bool CPathTraitContainer::parsePath(SVGTraitElement*, const XPString&, SVGPathType&) const
{
    return false;
}

bool CPathPathTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                  const XPString& text) const
{
    // Path data with an error still draws what came before the error, as
    // viewers do. Running out of memory is no error of the data: the part
    // parsed so far would draw as if it were the whole path, so the failure
    // goes to whoever set the value (a parse then fails as out of memory).
    SVGPathType path;
    if (parsePathUpToError(element, text, path) == PathDataParse::kOutOfMemory)
        throw std::bad_alloc();
    return storeParsedPath(value, path);
}

CTraitAnimator* CPathPathTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                          unsigned int valueOffset) const
{
    return new CPathTraitAnimator(element, this, valueOffset);
}

bool CPathPathTraitContainer::parsePath(SVGTraitElement* element, const XPString& text,
                                        SVGPathType& out) const
{
    // Parsing into a local path leaves out untouched when the data has an error.
    SVGPathType parsed;
    if (parsePathUpToError(element, text, parsed) != PathDataParse::kComplete)
        return false;
    out.swap(parsed);
    return true;
}

CPathPathTraitContainer::PathDataParse CPathPathTraitContainer::parsePathUpToError(
        SVGTraitElement* element, const XPString& text, SVGPathType& out)
{
    SVGPathDataParser parser(text);
    unsigned long opCount = 0;
    unsigned long floatCount = 0;
    PathOp* ops = nullptr;
    float* floats = nullptr;
    bool valid = false;
    try {
        // A const char* thrown by the parser is taken to mean that memory ran out; other
        // exceptions pass through to the caller.
        valid = parser.ParsePathData(&opCount, &ops, &floatCount, &floats);
    } catch (const char*) {
        return PathDataParse::kOutOfMemory;
    }
    // Where unsigned long has 64 bits, the casts to unsigned below would cut off a larger count
    // and the path would no longer match its arrays. No path has taken the arrays yet, so they are
    // freed here.
    if (opCount > UINT32_MAX || floatCount > UINT32_MAX) {
        svg_free(ops);
        svg_free(floats);
        return PathDataParse::kOutOfMemory;
    }
    // The arrays hold what came before an error, closed by the end
    // operation.
    SVGPathType path(ops, unsigned(opCount), floats, unsigned(floatCount));
    // Handed out even when the data was invalid: setTraitValueString stores this leading part,
    // while parsePath discards it.
    out.swap(path);
    if (valid)
        return PathDataParse::kComplete;
    reportError(element, parser.getErrorMessage(), false);
    return PathDataParse::kStoppedAtError;
}

// Collects the numbers first and builds the path only after the whole text has been read, so a
// text with an error leaves out unchanged. At most one error is reported for each text.
bool CPathPolyTraitContainer::parsePathPoly(SVGTraitElement* element, const XPString& text,
                                            SVGPathType& out, bool closed) const
{
    const XPString tag = element ? element->getLocalName() : XPString();
    SVGPathDataTokenizer tokens(text);
    NumberList numbers;
    XPZString error;
    bool failed = false;
    for (;;) {
        unsigned long start = 0;
        long simpleLength = 0;
        const SVGPathTokenType type = tokens.nextTokenIndex(start, &simpleLength);
        if (type == kPathTokenEnd)
            break;
        if (type != kPathTokenNumber) {
            error = message(kPolyBadData);
            error.zstring().Replace(1, parameter("$$$TagName=", tag));
            // Quotes just the first byte of the offending token, however long the token is.
            const XPString badChar(tokens.getBytes() + start, 1);
            error.zstring().Replace(2, parameter("$$$BadChar=", badChar));
            failed = true;
            break;
        }
        // Running out of memory returns without a message, since the text itself is not at fault.
        if (!numbers.append(SVG_atof(tokens.getBytes() + start, simpleLength)))
            return false;
    }
    if (numbers.count() % 2) {
        // An earlier bad token keeps its own message: "1,2 3 x" has three numbers, but it is
        // reported for the x and not for the odd count.
        if (!failed) {
            error = message(kPolyOddCount);
            error.zstring().Replace(1, parameter("$$$TagName=", tag));
            failed = true;
        }
        numbers.dropLast();
    }
    if (failed) {
        reportError(element, error, true);
        return false;
    }
    // Two numbers make a point, so "0,0 10,5" passes a count of 2. An empty text gets here too,
    // with a count of 0.
    return out.assignPolyline(numbers.numbers(), numbers.count() / 2, closed);
}

bool CPathPolyTraitContainer::parsePath(SVGTraitElement* element, const XPString& text,
                                        SVGPathType& out) const
{
    return parsePathPoly(element, text, out, isClosed());
}

// False has two meanings here: the points did not parse, or they equal the stored ones. The stored
// value is unchanged in both cases.
bool CPathPolyTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                  const XPString& text) const
{
    SVGPathType path;
    if (!parsePath(element, text, path))
        return false;
    return storeParsedPath(value, path);
}

CTraitAnimator* CPathPolyTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                          unsigned int valueOffset) const
{
    return new CPathPolyTraitAnimator(element, this, valueOffset);
}

/*
 * Edits XPString text in place and reads numbers from it. Trimming and joining work on runs of
 * bytes from small sets, and case changes touch ASCII letters only. Reference expansion is a
 * mutual recursion: expandText finds each reference, expandReference resolves it and calls
 * expandText again for the text of a document entity, with one budget shared by the whole call.
 * Document entities are looked up through a callback held in file-wide state, which must be
 * installed before such names yield text. Numbers take a short path for a few plain digits and
 * otherwise pass through the general reader and a clamp.
 */
#include "XPStringUtils.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "XPCharClasses.h"
#include "XPNumberReader.h"
#include "XPUString.h"

namespace {

// This set is the union of the two below. It includes form feed, which stripBlanks does not
// remove.
const char kWhitespace[] = " \t\n\r\f";
const char kLineBreaks[] = "\n\r";
const char kBlanks[] = " \t\f";

// Entity text may refer to further entities; these bounds stop a
// self-referring or exponentially fanning entity from exhausting the stack
// or memory. The budget counts the document entities expanded and the
// bytes they insert during one call, however deep.
const int kMaxEntityDepth = 16;

struct ExpansionBudget {
    uint32_t entities = 1u << 16;
    uint64_t bytes = 4u << 20;
};

XPEntityTextProc s_entityTextProc = nullptr;

// Replaces every run of bytes of the set by the replacement text.
void replaceRuns(XPString& text, const char* set, const char* replacement)
{
    // Only the first byte of the replacement is used, so a run becomes either one byte or nothing.
    const XPString::size_type replacementLength = replacement[0] ? 1 : 0;
    XPString::size_type pos = text.find_first_of(set, 0);
    while (pos != XPString::npos) {
        XPString::size_type end = text.find_first_not_of(set, pos);
        if (end == XPString::npos)
            end = text.length();
        text.replace(pos, end - pos, replacement, replacementLength);
        // The search resumes after the inserted byte. A space is itself in kBlanks, so resuming at
        // pos would find it again and never finish.
        pos = text.find_first_of(set, pos + replacementLength);
    }
}

// The numeric value of a character reference body after "#" or "#x";
// false for a bad digit or a value beyond one UTF-16 unit.
bool readNumber(const XPString& body, XPString::size_type start, bool hex, uint32_t* value)
{
    *value = 0;
    const uint32_t base = hex ? 16 : 10;
    for (XPString::size_type i = start; i < body.length(); ++i) {
        const char c = body[i];
        const int digit = hex ? XPStringUtils::hexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return false;
        *value = *value * base + static_cast<uint32_t>(digit);
        // Testing after each digit keeps the product small: at most 0xFFFF * 16 + 15, which fits
        // 32 bits however long the body is.
        if (*value > 0xFFFF)
            return false;
    }
    // A body without digits, as in "&#x;", also arrives here with the value 0.
    return true;
}

bool expandText(XPString& text, bool scan, bool useDocument, const XPDocument* document,
                int depth, ExpansionBudget& budget);

// False aborts the whole expansion, while true with an empty expansion merely drops the reference.
// Character references are tried first, then the predefined names, then the document, so a
// document cannot redefine "amp".
bool expandReference(const XPString& body, bool useDocument, const XPDocument* document,
                     int depth, ExpansionBudget& budget, XPString& expansion)
{
    expansion = XPString();
    if (body.length() >= 1 && body[0] == '#') {
        // Only a lower-case x selects hexadecimal; "#X41" is read as decimal and fails at the X.
        const bool hex = body.length() >= 2 && body[1] == 'x';
        uint32_t value;
        if (!readNumber(body, hex ? 2 : 1, hex, &value))
            return false;
        // Zero expands to nothing, so no zero byte gets into the text.
        if (value != 0) {
            char bytes[4];
            expansion.assign(bytes, XPUString::UnicodeToUTF8(value, bytes));
        }
        return true;
    }
    static const struct {
        const char* name;
        const char* text;
    } kPredefined[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    for (const auto& entity : kPredefined) {
        if (body.compare(entity.name) == 0) {
            expansion = entity.text;
            return true;
        }
    }
    if (!useDocument)
        return true;  // unknown names are dropped
    if (!document)
        return false;
    XPString entityText;
    if (!s_entityTextProc || !s_entityTextProc(document, body, &entityText))
        return true;  // no document type, no such entity or no text: dropped
    // Entities expand at depths 0 to 15 and fail at 16. Names without text were already dropped
    // above and use up no budget.
    if (depth >= kMaxEntityDepth || budget.entities == 0)
        return false;
    --budget.entities;
    // The length is measured after nested references are expanded, so inner text is charged again
    // at each outer level: "!" inside "x&!" costs 1 and then 3 bytes. The comparison also keeps
    // the subtraction below from wrapping.
    if (!expandText(entityText, true, true, document, depth + 1, budget) ||
        entityText.length() > budget.bytes)
        return false;
    budget.bytes -= entityText.length();
    expansion = entityText;
    return true;
}

bool expandText(XPString& text, bool scan, bool useDocument, const XPDocument* document,
                int depth, ExpansionBudget& budget)
{
    if (!scan) {
        XPString expansion;
        if (!expandReference(text, useDocument, document, depth, budget, expansion))
            return false;
        text = expansion;
        return true;
    }
    XPString::size_type amp = text.find('&', 0);
    while (amp != XPString::npos) {
        const XPString::size_type semicolon = text.find(';', amp + 1);
        if (semicolon == XPString::npos)
            return false;
        const XPString::size_type next = text.find('&', amp + 1);
        // A second ampersand before the semicolon means the first reference is unterminated, as in
        // "a&b&c;".
        if (next != XPString::npos && next < semicolon)
            return false;
        const XPString body = text.substr(amp + 1, semicolon - amp - 1);
        const XPString::size_type referenceLength = semicolon - amp + 1;
        // The reference is removed before it is resolved, so on failure it is gone while earlier
        // ones stay expanded: "ok&amp;then&#1x;" ends as "ok&then".
        text.erase(amp, referenceLength);
        XPString expansion;
        if (!expandReference(body, useDocument, document, depth, budget, expansion))
            return false;
        text.insert(amp, expansion);
        // The position of the next ampersand was taken before the edit and is shifted by the
        // change in length. In "a&amp;&lt;" it is 6, and 6 - 5 + 1 gives 2. Inserted text is
        // skipped, so "&amp;lt;" yields "&lt;" and is not expanded twice.
        amp = next == XPString::npos ? XPString::npos
                                     : next - referenceLength + expansion.length();
    }
    return true;
}

} // namespace

void XPStringUtils::stripWhitespace(XPString& text, bool leading, bool trailing)
{
    if (text.empty())
        return;
    XPString::size_type start = leading ? text.find_first_not_of(kWhitespace) : 0;
    // Finding no other character means the text is all whitespace; start and end then fall back to
    // the full range and nothing is erased.
    if (start == XPString::npos)
        start = 0;
    XPString::size_type end = trailing ? text.find_last_not_of(kWhitespace) : XPString::npos;
    if (end == XPString::npos)
        end = text.length() - 1;
    // The tail goes first because end counts from the original front; erasing the front first
    // would shift it.
    text.erase(end + 1);
    text.erase(0, start);
}

void XPStringUtils::stripBlanks(XPString& text, bool leading, bool trailing)
{
    const char* bytes = text.c_str();
    XPString::size_type end = text.length();
    XPString::size_type first = 0;
    if (leading) {
        while (first < end && XPIsSVGBlank(bytes[first]))
            ++first;
    }
    if (trailing) {
        // Stopping at first keeps the ends from crossing, so an all-blank text gives an empty
        // range.
        while (end > first && XPIsSVGBlank(bytes[end - 1]))
            --end;
    }
    if (first != 0 || end != text.length())
        text = text.substr(first, end - first);
}

void XPStringUtils::convertCRLFToSpace(XPString& text, bool addSpace)
{
    if (text.length() <= 1)
        return;
    replaceRuns(text, kLineBreaks, addSpace ? " " : "");
}

void XPStringUtils::coalesceWhitespace(XPString& text)
{
    if (text.empty())
        return;
    // A single byte needs its own case because convertCRLFToSpace leaves such texts alone. A lone
    // tab stays a tab.
    if (text.length() == 1) {
        if (text[0] == '\r' || text[0] == '\n')
            text.erase();
        return;
    }
    // Line breaks must go first so that blanks on both sides of one merge into a single run.
    convertCRLFToSpace(text, false);
    replaceRuns(text, kBlanks, " ");
}

void XPStringUtils::tolower(XPString& text)
{
    for (XPString::size_type i = 0; i < text.length(); ++i) {
        // Reading through the const overload keeps the writable operator[] for bytes that really
        // change.
        const char c = static_cast<const XPString&>(text)[i];
        if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c + 0x20);
    }
}

void XPStringUtils::toupper(XPString& text)
{
    for (XPString::size_type i = 0; i < text.length(); ++i) {
        const char c = static_cast<const XPString&>(text)[i];
        if (c >= 'a' && c <= 'z')
            text[i] = static_cast<char>(c - 0x20);
    }
}

bool XPStringUtils::expandEntities(XPString& text, bool scan, bool useDocument,
                                   const XPDocument* document)
{
    // Each call starts with a full budget, so one large text does not reduce what the next may
    // expand.
    ExpansionBudget budget;
    return expandText(text, scan, useDocument, document, 0, budget);
}

void XPStringUtils::setEntityTextProc(XPEntityTextProc proc)
{
    s_entityTextProc = proc;
}

bool XPStringUtils::matchesLowerCase(const char* text, unsigned long length, const char* word)
{
    for (unsigned long i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // The check for the word's end comes first, so a run longer than the word stops there. The
        // word must already be lower case, since only the text is folded.
        if (word[i] == '\0' || c != word[i])
            return false;
    }
    return word[length] == '\0';
}

bool XPStringUtils::startsWithLowerCase(const XPString& text, const char* word)
{
    const unsigned long length = std::strlen(word);
    // The length test guards the comparison, which would otherwise read past a shorter text.
    return text.length() >= length && matchesLowerCase(text.c_str(), length, word);
}

int XPStringUtils::hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int XPStringUtils::percentEscapeValue(const char* text, unsigned long length)
{
    if (length < 3 || text[0] != '%')
        return -1;
    const int high = hexDigitValue(text[1]);
    const int low = hexDigitValue(text[2]);
    // The shift binds tighter than the or: "%aF" gives 10 << 4 | 15, which is 175.
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

namespace {

// Whole numbers of up to seven digits are exact floats (below 2^24).
const XPString::size_type kMostExactWholeDigits = 7;

} // namespace

float XPStringUtils::parseNumber(const XPString& text, float defaultValue)
{
    const XPString::size_type length = text.length();
    if (length == 0)
        return defaultValue;
    // A text of a few digits and nothing else, the commonest attribute
    // value, is its whole number: the general reader gives exactly that.
    const char* digits = text.c_str();
    if (length <= kMostExactWholeDigits) {
        uint32_t whole = 0;
        XPString::size_type i = 0;
        for (; i < length && XPIsASCIIDigit(digits[i]); ++i)
            whole = whole * 10 + static_cast<uint32_t>(digits[i] - '0');
        if (i == length)
            return static_cast<float>(whole);
    }
    return narrowToFloat(XPReadNumber(digits));
}

float XPStringUtils::narrowToFloat(double number)
{
    // NaN compares false with both limits and would pass through to the cast, so it is handled
    // first. Infinities are caught by the limits.
    if (std::isnan(number))
        return 0;
    if (number > FLT_MAX)
        return FLT_MAX;
    if (number < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(number);
}

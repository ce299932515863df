/*
 * Parses one timing value, such as "btn.click+2s", into a SVGSpecifiedTime and compares such
 * values. parseSpecifiedTime works from the end of the text inwards: offsetSign finds the offset,
 * readClockValue turns it into milliseconds, and the rest is split into argument, keyword and
 * element id. The keyword's atom then decides the type. Fields are written as the parse goes on,
 * so after a false result the time may be partly filled, and fields that a form does not use keep
 * what the caller put there.
 */
#include "SVGSpecifiedTime.h"

#include <cstdint>
#include <cstring>

#include "XPAtom.h"
#include "XPCharClasses.h"
#include "XPStringUtils.h"

namespace {

// The atoms of the keywords a timing value may name.
enum TimeAtom : int16_t {
    // These numbers must equal what XPAtom::stringID answers for the words, because the parser
    // compares the two directly.
    kAtomAccessKey = 41,
    kAtomActivate = 43,
    kAtomBegin = 99,
    kAtomClick = 121,
    kAtomDOMActivate = 174,
    kAtomDOMFocusIn = 175,
    kAtomDOMFocusOut = 176,
    kAtomEnd = 189,
    kAtomFocusIn = 239,
    kAtomFocusOut = 240,
    kAtomIndefinite = 301,
    kAtomKeyDown = 323,
    kAtomKeyPress = 324,
    kAtomKeyUp = 327,
    kAtomLoad = 346,
    kAtomMouseDown = 384,
    kAtomMouseMove = 385,
    kAtomMouseOut = 386,
    kAtomMouseOver = 387,
    kAtomMouseUp = 388,
    kAtomRepeat = 500,
    kAtomSVGLoad = 592
};

// Digit runs stop growing here: far beyond any valid offset, far below
// any overflow.
const double kDigitRunLimit = 1e15;
// 2 to the power 31: a rounded offset below it fits an int32_t, and so does its negative.
const double kOffsetLimit = 2147483648.0;

XPString withoutLeadingBlanks(XPString text)
{
    XPStringUtils::stripBlanks(text, true, false);
    return text;
}

XPString withoutTrailingBlanks(XPString text)
{
    XPStringUtils::stripBlanks(text, false, true);
    return text;
}

// The characters of a run of text, read in place: the offset search tries
// one clock value after every '-', and copying the rest of the text for
// each try would make a long run of them cost the square of its length.
struct TextRun {
    const char* begin;
    const char* end;

    // The length is compared first because a run has no terminator of its own. The match is exact
    // and case-sensitive, so "S" is not "s".
    bool equals(const char* word) const
    {
        const size_t length = std::strlen(word);
        return size_t(end - begin) == length && std::memcmp(begin, word, length) == 0;
    }
};

// The run points into the string's own characters, so the string must outlive it and stay
// unchanged. A start equal to the length gives an empty run.
TextRun runOf(const XPString& text, XPString::size_type start = 0)
{
    return TextRun{text.c_str() + start, text.c_str() + text.length()};
}

TextRun withoutLeadingBlanks(TextRun run)
{
    while (run.begin < run.end && XPIsSVGBlank(*run.begin))
        ++run.begin;
    return run;
}

// Moves i past the digits. Beyond the limit further digits are still consumed but no longer
// counted, so the caller goes on at the right character. Without a digit the result is 0 and i
// stays put.
double readDigitRun(const char*& i, const char* end)
{
    double value = 0;
    for (; i < end && XPIsASCIIDigit(*i); ++i) {
        if (value < kDigitRunLimit)
            value = value * 10 + (*i - '0');
    }
    return value;
}

// A clock value filling the whole run ("02:30", "1.5s", "250ms") as
// milliseconds; false when the run is not one.
bool readClockValue(TextRun text, int32_t* milliseconds)
{
    const char* i = text.begin;
    const char* const end = text.end;
    double value = 0;
    int colons = 0;
    for (;;) {
        const double field = readDigitRun(i, end);
        // Only the fields after a colon are bound to 59; the first may be larger, as in "90:00".
        if (colons > 0 && field > 59)
            return false;
        value += field;
        if (i < end && *i == ':') {
            if (++colons > 2)
                return false;
            // Each colon moves what was read so far up by a factor of 60: "02:30" goes 2, 120, 150
            // seconds, and "1:02:03" goes 1, 60, 62, 3720, 3723.
            value *= 60;
            ++i;
            continue;
        }
        break;
    }
    if (i < end && *i == '.') {
        ++i;
        double place = 0.1;
        for (; i < end && XPIsASCIIDigit(*i); ++i) {
            value += (*i - '0') * place;
            place /= 10;
        }
    }
    const TextRun unit{i, end};
    while (i < end && XPIsASCIILetter(*i))
        ++i;
    // Anything left after the letters refuses the run, so from here on the unit consists of
    // letters only.
    if (i != end)
        return false;
    const bool noUnit = unit.begin == unit.end;
    double factor;
    if (noUnit || unit.equals("s"))
        factor = 1000;
    else if (unit.equals("ms"))
        factor = 1;
    else if (unit.equals("min"))
        factor = 60000;
    else if (unit.equals("h"))
        factor = 3600000;
    else
        return false;
    // The colon form is in seconds already, so "02:30s" is refused.
    if (colons > 0 && !noUnit)
        return false;
    // Adding 0.5 before the truncating cast rounds to the nearest millisecond: "0.6ms" gives 1 and
    // "0.4ms" gives 0. The negated comparison also refuses NaN, and the limit is checked before
    // the cast because a double out of range must not be converted.
    const double rounded = value * factor + 0.5;
    if (!(rounded >= 0) || rounded >= kOffsetLimit)
        return false;
    *milliseconds = static_cast<int32_t>(rounded);
    return true;
}

// Skips blanks after the sign as parseSpecifiedTime does, so that both judge "click - 2s" alike.
bool followedByClockValue(const XPString& text, XPString::size_type sign)
{
    int32_t ignored;
    return readClockValue(withoutLeadingBlanks(runOf(text, sign + 1)), &ignored);
}

// Where the offset starts: after the last '+', or (when events are
// allowed) after a later '-' that a clock value follows, so that a '-'
// inside an id ("my-btn.click") is not taken for a sign.
XPString::size_type offsetSign(const XPString& text, bool noEvents)
{
    const XPString::size_type plus = text.rfind('+');
    if (noEvents)
        return plus;
    XPString::size_type minus = text.rfind('-');
    // Walks from the last '-' to the left and stops at the last '+'. In "my-btn.click-2s" the last
    // '-' has "2s" after it and is taken; in "my-btn.click" the only '-' is followed by
    // "btn.click", which is no clock value, so there is no offset.
    while (minus != XPString::npos && (plus == XPString::npos || minus > plus)) {
        if (followedByClockValue(text, minus))
            return minus;
        // A '-' at index 0 ends the search; minus - 1 would wrap around in the unsigned type.
        minus = minus == 0 ? XPString::npos : text.rfind('-', minus - 1);
    }
    return plus;
}

// The leading digits as an integer (0 without), stopping at INT32_MAX.
int32_t saturatingAtoi(const XPString& text)
{
    int64_t value = 0;
    for (XPString::size_type i = 0; i < text.length() && XPIsASCIIDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the 64-bit value stays far from overflow however many digits
        // follow.
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

// Turns the short event words into the atoms of their DOM names and passes mouse and key events
// through. -1 means that the word names no event here.
int32_t eventAtom(int16_t atom)
{
    switch (atom) {
    case kAtomActivate:
        return kAtomDOMActivate;
    case kAtomFocusIn:
        return kAtomDOMFocusIn;
    case kAtomFocusOut:
        return kAtomDOMFocusOut;
    case kAtomLoad:
        return kAtomSVGLoad;
    case kAtomClick:
    case kAtomKeyDown:
    case kAtomKeyPress:
    case kAtomKeyUp:
    case kAtomMouseDown:
    case kAtomMouseMove:
    case kAtomMouseOut:
    case kAtomMouseOver:
    case kAtomMouseUp:
        return atom;
    default:
        return -1;
    }
}

} // namespace

// The iteration counts only for repeat; for other keywords it is ignored, as the parser sets it
// for nothing else. An access key stores a character code of at most 255 in keyword, so it cannot
// be mistaken for the repeat atom.
bool SVGSpecifiedTime::operator==(const SVGSpecifiedTime& other) const
{
    if (type != other.type || elementId != other.elementId || keyword != other.keyword
        || offset != other.offset)
        return false;
    return keyword != kAtomRepeat || repeatIteration == other.repeatIteration;
}

bool SVGSpecifiedTime::parseSpecifiedTime(XPString text, bool noEvents, SVGSpecifiedTime& time)
{
    text = withoutLeadingBlanks(text);
    if (text.empty())
        return false;

    // Split off the offset.
    XPString base;
    XPString offsetText;
    bool haveOffset = false;
    bool negative = false;
    const XPString::size_type sign = offsetSign(text, noEvents);
    if (sign == XPString::npos) {
        // Without a sign, a text that begins with a digit is an offset alone, such as "5s";
        // otherwise the whole text is the base.
        if (XPIsASCIIDigit(text[0])) {
            offsetText = text;
            haveOffset = true;
        } else {
            base = text;
        }
    } else {
        negative = text[sign] == '-';
        if (sign == 0 && !negative)
            return false;
        offsetText = withoutLeadingBlanks(text.substr(sign + 1));
        if (offsetText.empty())
            return false;
        base = withoutTrailingBlanks(text.substr(0, sign));
        haveOffset = true;
    }
    if (haveOffset) {
        int32_t milliseconds = 0;
        if (!readClockValue(runOf(offsetText), &milliseconds))
            return false;
        // Provisional: "click+2s" first becomes an offset of 2000, and the keyword below then
        // replaces the type while the offset stays.
        time.type = kOffset;
        time.offset = negative ? -milliseconds : milliseconds;
    }
    if (base.empty())
        return true;

    // An argument in parentheses at the end.
    XPString argument;
    bool haveArgument = false;
    if (base[base.length() - 1] == ')') {
        const XPString::size_type open = base.rfind('(');
        // There must be a word before the parenthesis and at least one character inside, so
        // argument[0] exists below. For "repeat(3)" open is 6 and the length 9, which leaves "3";
        // "repeat()" is refused.
        if (open == XPString::npos || open == 0 || open + 2 >= base.length())
            return false;
        argument = base.substr(open + 1, base.length() - open - 2);
        haveArgument = true;
        base = base.substr(0, open);
    }

    // The keyword, and the id before its '.'.
    XPString::size_type keywordStart = base.length();
    // Scans back over letters, so the id ends at the last '.' before the keyword and may contain
    // dots or hyphens itself. For "btn.click" the keyword starts at 4 and the id is the first 3
    // characters.
    while (keywordStart > 0 && XPIsASCIILetter(base[keywordStart - 1]))
        --keywordStart;
    XPString id;
    const bool haveId = keywordStart > 0;
    if (haveId) {
        // Position 2 is the least that leaves room for one id character and the dot, so ".click"
        // is refused.
        const bool afterADot = keywordStart >= 2 && base[keywordStart - 1] == '.';
        if (!afterADot || XPIsSVGBlank(base[keywordStart - 2]))
            return false;
        id = base.substr(0, keywordStart - 1);
    }
    const int16_t atom = XPAtom::stringID(base.substr(keywordStart));

    // Without events, "indefinite" is the only keyword accepted.
    if (noEvents) {
        if (atom != kAtomIndefinite || haveId || haveArgument)
            return false;
        time.type = kIndefinite;
        return true;
    }
    if (haveArgument && atom != kAtomRepeat && atom != kAtomAccessKey)
        return false;

    switch (atom) {
    case kAtomAccessKey:
        if (haveId || !haveArgument || argument.length() != 1)
            return false;
        time.type = kAccessKey;
        // Here keyword holds the key's character and not an atom. The unsigned cast keeps bytes
        // above 127 positive where char is signed.
        time.keyword = static_cast<unsigned char>(argument[0]);
        return true;
    case kAtomBegin:
    case kAtomEnd:
        time.type = kSyncbase;
        time.keyword = atom;
        break;
    case kAtomRepeat:
        // A bare "repeat" leaves repeatIteration as the caller set it; an argument must start with
        // a digit and give at least 1.
        if (haveArgument) {
            if (!XPIsASCIIDigit(argument[0]))
                return false;
            const int32_t iteration = saturatingAtoi(argument);
            if (iteration == 0)
                return false;
            time.repeatIteration = iteration;
        }
        time.type = kSyncbase;
        time.keyword = atom;
        break;
    case kAtomIndefinite:
        if (haveOffset || haveId)
            return false;
        time.type = kIndefinite;
        return true;
    default: {
        const int32_t event = eventAtom(atom);
        if (event < 0)
            return false;
        time.type = kEvent;
        time.keyword = event;
        break;
    }
    }
    // Reached by the syncbase and event forms only; the id is empty when the value named no
    // element.
    time.elementId = id;
    return true;
}

/*
 * Walks path text one token at a time and turns number tokens into floats. nextTokenIndex
 * classifies the token at the position and passes it, then skipSeparators moves on to the next
 * token or to the end marker. Tokens are not copied: a caller gets a start index and a length, and
 * SVG_atof reads the bytes at that place. It scans short forms from the right and leaves the rest
 * to the C-locale reader.
 */
#include "SVGPathDataTokenizer.h"

#include "XPCharClasses.h"
#include "XPNumberReader.h"
#include "XPStringUtils.h"

namespace {

// Indexed by the count of digits after the point. SVG_atof uses it for at most nine bytes, one of
// them the point, so the index never passes 8.
const float kNegativePowersOfTen[] = {1.0f,  0.1f,  0.01f,  0.001f,  1e-4f, 1e-5f,
                                      1e-6f, 1e-7f, 1e-8f, 1e-9f, 1e-10f};

// Beyond this many bytes extended precision no longer holds every digit.
const long kLongestExtendedForm = 40;

float readWithTheCLibrary(const char* text)
{
    return XPStringUtils::narrowToFloat(XPReadNumber(text));
}

// The digits of text[0..count), read right to left into `value`, with how
// many of them follow the first '.' (-1 when there is none). Only a sign
// and blanks may precede them; any other byte makes the scan fail.
struct RightToLeftScan {
    bool ok = false;
    bool negative = false;
    int digitsAfterPoint = -1;
};

template <typename Number>
RightToLeftScan scanRightToLeft(const char* text, long count, Number& value)
{
    RightToLeftScan scan;
    Number place = 1;
    int digits = 0;
    value = 0;
    long i = count - 1;
    for (; i >= 0; --i) {
        const char c = text[i];
        if (XPIsASCIIDigit(c)) {
            // For "-12.5" this adds 5 * 1, 2 * 10 and 1 * 100 to give 125. The point only records
            // that one digit followed it and leaves `place` alone.
            value += static_cast<Number>(c - '0') * place;
            place *= 10;
            ++digits;
        } else if (c == '.' && scan.digitsAfterPoint < 0) {
            scan.digitsAfterPoint = digits;
        } else if (c == '-' || c == '+') {
            scan.negative = c == '-';
            // The break skips the loop's own decrement, so without this step the blank check below
            // would meet the sign and fail.
            --i;
            break;
        } else if (static_cast<unsigned char>(c) <= ' ') {
            break;
        } else {
            // A second point ends up here too. `ok` is still false, which makes SVG_atof start
            // over with the C library.
            return scan;
        }
    }
    for (; i >= 0; --i) {
        if (static_cast<unsigned char>(text[i]) > ' ')
            return scan;
    }
    scan.ok = true;
    return scan;
}

} // namespace

// m_bytes points into m_text, so m_text must be declared first and stay unchanged. Empty or
// all-blank text leaves the start at npos, the end marker, and the first token is then the end.
SVGPathDataTokenizer::SVGPathDataTokenizer(const XPString& text)
    : m_text(text)
    , m_length(text.length())
    , m_bytes(m_text.c_str())
    , m_endMarker(XPString::npos)
    , m_position(0)
    , m_startPosition(XPString::npos)
{
    unsigned long first = 0;
    while (first < m_length && XPIsSVGBlank(m_bytes[first]))
        ++first;
    if (first < m_length)
        m_startPosition = first;
    m_position = m_startPosition;
}

void SVGPathDataTokenizer::skipSeparators()
{
    while (m_position < m_length && XPIsSVGBlank(m_bytes[m_position]))
        ++m_position;
    if (m_position < m_length && m_bytes[m_position] == ',') {
        // Only one comma is taken: in "1,,2" the second one comes back as a separator token.
        ++m_position;
        while (m_position < m_length && XPIsSVGBlank(m_bytes[m_position]))
            ++m_position;
    }
    // The end tests compare with the marker, not the length, so a position at the length must be
    // turned into it.
    if (m_position >= m_length)
        m_position = m_endMarker;
}

SVGPathTokenType SVGPathDataTokenizer::nextTokenIndex(unsigned long& tokenStart, long* simpleLength)
{
    if (m_position == m_endMarker)
        return kPathTokenEnd;
    tokenStart = m_position;
    const char c = m_bytes[m_position];
    SVGPathTokenType type;
    if (XPIsASCIILetter(c)) {
        ++m_position;
        type = kPathTokenCommand;
    } else if (XPIsASCIIDigit(c) || c == '+' || c == '-' || c == '.') {
        unsigned long p = m_position;
        bool sawDigit = false;
        if (m_bytes[p] == '+' || m_bytes[p] == '-')
            ++p;
        while (p < m_length && XPIsASCIIDigit(m_bytes[p])) {
            ++p;
            sawDigit = true;
        }
        // A second point or a sign ends the number, so "1.5.5-2" splits into 1.5, .5 and -2.
        if (p < m_length && m_bytes[p] == '.') {
            ++p;
            while (p < m_length && XPIsASCIIDigit(m_bytes[p])) {
                ++p;
                sawDigit = true;
            }
        }
        // Digits on one side of the point are enough: "5." and ".5" are numbers, a lone "-" or "."
        // is bad.
        type = sawDigit ? kPathTokenNumber : kPathTokenBad;
        if (simpleLength)
            *simpleLength = static_cast<long>(p - m_position);
        if (p < m_length && (m_bytes[p] == 'e' || m_bytes[p] == 'E')) {
            ++p;
            if (p < m_length && (m_bytes[p] == '+' || m_bytes[p] == '-'))
                ++p;
            bool sawExponentDigit = false;
            while (p < m_length && XPIsASCIIDigit(m_bytes[p])) {
                ++p;
                sawExponentDigit = true;
            }
            if (!sawExponentDigit)
                type = kPathTokenBad;
            if (simpleLength)
                *simpleLength = 0;
        }
        m_position = p;
    } else if (XPIsSVGBlank(c) || c == ',') {
        ++m_position;
        type = kPathTokenSeparator;
    } else {
        ++m_position;
        type = kPathTokenBad;
    }
    skipSeparators();
    return type;
}

float SVG_atof(const char* text, long count)
{
    if (count <= 0 || count > kLongestExtendedForm)
        return readWithTheCLibrary(text);
    if (count <= 9) {
        // Nine bytes hold at most nine digits, which fit 32 bits.
        uint32_t integer = 0;
        // After nine digits `place` is 1,000,000,000, which still fits; a tenth digit would
        // overflow it.
        const RightToLeftScan scan = scanRightToLeft(text, count, integer);
        if (!scan.ok)
            return readWithTheCLibrary(text);
        const int fraction = scan.digitsAfterPoint < 0 ? 0 : scan.digitsAfterPoint;
        const float value = static_cast<float>(integer) * kNegativePowersOfTen[fraction];
        return scan.negative ? -value : value;
    }
    long double digits = 0;
    const RightToLeftScan scan = scanRightToLeft(text, count, digits);
    if (!scan.ok)
        return readWithTheCLibrary(text);
    long double divisor = 1;
    // With no point the count is -1, the loop does not run and the divisor stays 1.
    for (int i = 0; i < scan.digitsAfterPoint; ++i)
        divisor *= 10;
    const double value = static_cast<double>(digits / divisor);
    return XPStringUtils::narrowToFloat(scan.negative ? -value : value);
}

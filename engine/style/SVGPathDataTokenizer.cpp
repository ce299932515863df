#include "SVGPathDataTokenizer.h"

#include "XPNumberReader.h"
#include "XPStringUtils.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

const float kNegativePowersOfTen[] = {1.0f,  0.1f,  0.01f,  0.001f,  1e-4f, 1e-5f,
                                      1e-6f, 1e-7f, 1e-8f, 1e-9f, 1e-10f};

const long kLongestExtendedForm = 40;

float readWithTheCLibrary(const char* text)
{
    return XPStringUtils::narrowToFloat(XPReadNumber(text));
}

} // namespace

SVGPathDataTokenizer::SVGPathDataTokenizer(const XPString& text)
    : m_text(text)
    , m_length(text.length())
    , m_bytes(m_text.c_str())
    , m_endMarker(XPString::npos)
    , m_position(0)
    , m_startPosition(XPString::npos)
{
    unsigned long first = 0;
    while (first < m_length && isBlank(m_bytes[first]))
        ++first;
    if (first < m_length)
        m_startPosition = first;
    m_position = m_startPosition;
}

void SVGPathDataTokenizer::skipSeparators()
{
    while (m_position < m_length && isBlank(m_bytes[m_position]))
        ++m_position;
    if (m_position < m_length && m_bytes[m_position] == ',') {
        ++m_position;
        while (m_position < m_length && isBlank(m_bytes[m_position]))
            ++m_position;
    }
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
    if (isLetter(c)) {
        ++m_position;
        type = kPathTokenCommand;
    } else if (isDigit(c) || c == '+' || c == '-' || c == '.') {
        unsigned long p = m_position;
        bool sawDigit = false;
        if (m_bytes[p] == '+' || m_bytes[p] == '-')
            ++p;
        while (p < m_length && isDigit(m_bytes[p])) {
            ++p;
            sawDigit = true;
        }
        if (p < m_length && m_bytes[p] == '.') {
            ++p;
            while (p < m_length && isDigit(m_bytes[p])) {
                ++p;
                sawDigit = true;
            }
        }
        type = sawDigit ? kPathTokenNumber : kPathTokenBad;
        if (simpleLength)
            *simpleLength = static_cast<long>(p - m_position);
        if (p < m_length && (m_bytes[p] == 'e' || m_bytes[p] == 'E')) {
            ++p;
            if (p < m_length && (m_bytes[p] == '+' || m_bytes[p] == '-'))
                ++p;
            bool sawExponentDigit = false;
            while (p < m_length && isDigit(m_bytes[p])) {
                ++p;
                sawExponentDigit = true;
            }
            if (!sawExponentDigit)
                type = kPathTokenBad;
            if (simpleLength)
                *simpleLength = 0;
        }
        m_position = p;
    } else if (isBlank(c) || c == ',') {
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
    if (count <= 0)
        return readWithTheCLibrary(text);
    if (count <= 9) {
        // Nine bytes hold at most nine digits, which fit 32 bits.
        uint32_t integer = 0;
        uint32_t place = 1;
        int fractionDigits = -1;
        bool negative = false;
        long i = count - 1;
        for (; i >= 0; --i) {
            const char c = text[i];
            if (isDigit(c)) {
                integer += static_cast<uint32_t>(c - '0') * place;
                place *= 10;
            } else if (c == '.' && fractionDigits < 0) {
                fractionDigits = static_cast<int>(count - 1 - i);
            } else if (c == '-' || c == '+') {
                negative = c == '-';
                break;
            } else if (static_cast<unsigned char>(c) <= ' ') {
                break;
            } else {
                return readWithTheCLibrary(text);
            }
        }
        // Only blanks may precede the number.
        for (long j = i - 1; j >= 0; --j) {
            if (static_cast<unsigned char>(text[j]) > ' ')
                return readWithTheCLibrary(text);
        }
        const float value = static_cast<float>(integer)
                            * kNegativePowersOfTen[fractionDigits < 0 ? 0 : fractionDigits];
        return negative ? -value : value;
    }
    // Longer forms in extended precision, digit by digit from the right;
    // beyond what that precision holds the C library reads them exactly.
    if (count > kLongestExtendedForm)
        return readWithTheCLibrary(text);
    long double value = 0;
    long double place = 1;
    long double divisor = 1;
    bool sawPoint = false;
    bool negative = false;
    long i = count - 1;
    for (; i >= 0; --i) {
        const char c = text[i];
        if (isDigit(c)) {
            value += (c - '0') * place;
            place *= 10;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
            divisor = place;
        } else if (c == '-' || c == '+') {
            negative = c == '-';
            break;
        } else if (static_cast<unsigned char>(c) <= ' ') {
            break;
        } else {
            return readWithTheCLibrary(text);
        }
    }
    for (long j = i - 1; j >= 0; --j) {
        if (static_cast<unsigned char>(text[j]) > ' ')
            return readWithTheCLibrary(text);
    }
    const double result = static_cast<double>(value / divisor);
    return XPStringUtils::narrowToFloat(negative ? -result : result);
}

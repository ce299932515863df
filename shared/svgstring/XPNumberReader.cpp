#include "XPNumberReader.h"

#include <cstdint>
#include <cstdlib>

#include "XPCLocale.h"

namespace {

// Every power of ten up to 1e22 is an exact double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
// Fifteen decimal digits always fit the 53 bits of a double's mantissa.
constexpr int kMostExactDigits = 15;

bool isCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The short decimal numbers that documents are made of, read without the C
// library: a mantissa of at most fifteen digits and a power of ten up to
// 1e22 are both exact doubles, so one multiplication or division rounds
// once, to the double strtod gives. False for every other text (more
// digits, larger exponents, hexadecimal, infinity, nan, no number), which
// strtod reads instead.
bool readShortDecimal(const char* text, double& value, const char*& end)
{
    const char* p = text;
    while (isCSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return false;
    uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool anyDigit = false;
    while (*p == '0') {
        anyDigit = true;
        ++p;
    }
    for (; isDigit(*p); ++p) {
        if (++digits > kMostExactDigits)
            return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        anyDigit = true;
    }
    if (*p == '.') {
        ++p;
        if (digits == 0) {
            for (; *p == '0'; ++p) {
                anyDigit = true;
                --scale;
            }
        }
        for (; isDigit(*p); ++p) {
            if (++digits > kMostExactDigits)
                return false;
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            --scale;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        const bool negativeExponent = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        if (isDigit(*q)) {
            int exponent = 0;
            for (; isDigit(*q); ++q) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
            }
            scale += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }
    double magnitude = 0;
    if (mantissa != 0) {
        if (scale < -kLargestExactPower || scale > kLargestExactPower)
            return false;
        magnitude = static_cast<double>(mantissa);
        magnitude = scale < 0 ? magnitude / kPowersOfTen[-scale] : magnitude * kPowersOfTen[scale];
    }
    value = negative ? -magnitude : magnitude;
    end = p;
    return true;
}

} // namespace

double XPReadNumber(const char* text, const char** end)
{
    double value = 0;
    const char* stop = nullptr;
    if (readShortDecimal(text, value, stop)) {
        if (end)
            *end = stop;
        return value;
    }
    char* libraryStop = nullptr;
    if (const locale_t locale = XPCLocale())
        value = strtod_l(text, &libraryStop, locale);
    else
        value = std::strtod(text, &libraryStop); // only when the C library has no C locale object
    if (end)
        *end = libraryStop;
    return value;
}

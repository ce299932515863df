#include "XPNumberWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "XPCLocale.h"

int XPWriteNumbers(char* buffer, std::size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Only this thread switches, and only for the one call.
    const locale_t cLocale = XPCLocale();
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    if (previous)
        uselocale(previous);
    va_end(arguments);
    return written;
}

namespace {

// "%f" of a float below 2^24 in magnitude, worked out exactly: the float
// is m * 2^-s with m below 2^24, so it holds m * 10^6 * 2^-s millionths,
// a 44-bit integer shifted right by s. Rounding the bits shifted out to
// nearest, ties to even, is what the C library does with the exact value.
// The length written, or -1 for the numbers left to the C library.
int fixedFloatText(float number, char* text)
{
    if (!std::isfinite(number))
        return -1;
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(number), &exponent);
    const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 24));
    const int shift = 24 - exponent;
    if (shift < 0)
        return -1;
    const uint64_t scaled = mantissa * 1000000u;
    uint64_t millionths = 0;
    if (shift < 63) {
        millionths = scaled >> shift;
        if (shift > 0) {
            const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1);
            const uint64_t half = uint64_t(1) << (shift - 1);
            if (rest > half || (rest == half && (millionths & 1)))
                ++millionths;
        }
    }
    char* out = text;
    if (std::signbit(number))
        *out++ = '-';
    char digits[24];
    int count = 0;
    for (uint64_t whole = millionths / 1000000u; count == 0 || whole != 0; whole /= 10)
        digits[count++] = static_cast<char>('0' + whole % 10);
    while (count > 0)
        *out++ = digits[--count];
    *out++ = '.';
    uint64_t part = millionths % 1000000u;
    for (int i = 5; i >= 0; --i, part /= 10)
        out[i] = static_cast<char>('0' + part % 10);
    out += 6;
    *out = '\0';
    return static_cast<int>(out - text);
}

} // namespace

int XPWriteFixedFloat(char* buffer, std::size_t size, float number)
{
    char text[32];
    const int length = fixedFloatText(number, text);
    if (length < 0)
        return XPWriteNumbers(buffer, size, "%f", static_cast<double>(number));
    if (size > 0) {
        const std::size_t kept = std::min(static_cast<std::size_t>(length), size - 1);
        std::memcpy(buffer, text, kept);
        buffer[kept] = '\0';
    }
    return length;
}

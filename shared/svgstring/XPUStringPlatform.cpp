// XPUString and the multibyte text of the current locale (mbstowcs and
// wcstombs). Wide characters beyond the Basic Multilingual Plane travel as
// surrogate pairs, and no conversion reads past the bytes it was given.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "XPMemory.h"
#include "XPUString.h"

namespace {

// The count leaves out the terminator, for which one more unit is added here; the caller has to
// write it.
unsigned short* newUnits(std::size_t count)
{
    return static_cast<unsigned short*>(svg_malloc((count + 1) * sizeof(unsigned short)));
}

char* newPlatformText(const char* text)
{
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(svg_malloc(n + 1));
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

// Returns NUL-terminated units that the caller must release with svg_free, or null when the
// allocation fails. A null text gives an empty result, and a negative n means the text is
// NUL-terminated. The bool has no effect.
unsigned short* XPUString::platformToUnicode(const char* text, bool, int n)
{
    if (!text)
        n = 0;
    else if (n < 0)
        n = static_cast<int>(std::strlen(text));
    // mbstowcs needs a terminated source; the caller's text may not be.
    std::vector<char> source(static_cast<std::size_t>(n) + 1, '\0');
    if (n > 0)
        std::memcpy(source.data(), text, static_cast<std::size_t>(n));
    std::vector<wchar_t> wide(static_cast<std::size_t>(n) + 1, L'\0');
    // Each wide character takes at least one byte, so n of them are enough. Conversion also ends
    // at a NUL inside the counted bytes.
    std::size_t converted = std::mbstowcs(wide.data(), source.data(), static_cast<std::size_t>(n));
    // One invalid sequence empties the whole result, including the characters before it.
    if (converted == static_cast<std::size_t>(-1))
        converted = 0;

    // Sized for the worst case, in which each wide character becomes a surrogate pair.
    unsigned short* units = newUnits(2 * converted);
    if (!units)
        return nullptr;
    std::size_t k = 0;
    for (std::size_t i = 0; i < converted; ++i) {
        uint32_t c = static_cast<uint32_t>(wide[i]);
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            units[k++] = static_cast<unsigned short>(0xD800 + (c >> 10));
            units[k++] = static_cast<unsigned short>(0xDC00 + (c & 0x3FF));
        } else {
            units[k++] = static_cast<unsigned short>(c);
        }
    }
    units[k] = 0;
    return units;
}

char* XPUString::unicodeToPlatform(const unsigned short* units)
{
    const uint32_t length = WCharStrLength(units);
    std::vector<wchar_t> wide;
    wide.reserve(static_cast<std::size_t>(length) + 1);
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t c = units[i];
        // The bound on i + 1 keeps a high surrogate at the very end from being paired with the
        // terminator. An unpaired one goes on as a wide character of its own, which the locale may
        // refuse. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        wide.push_back(static_cast<wchar_t>(c));
    }
    wide.push_back(L'\0');
    // Measured first, so a locale whose characters take more than three
    // bytes is never cut short.
    const std::size_t needed = std::wcstombs(nullptr, wide.data(), 0);
    // A single character the locale cannot express turns the whole text into "?". It is a heap
    // copy so that deletePlatformString can release either result.
    if (needed == static_cast<std::size_t>(-1))
        return newPlatformText("?");
    char* text = static_cast<char*>(svg_malloc(needed + 1));
    if (!text)
        return nullptr;
    std::wcstombs(text, wide.data(), needed + 1);
    text[needed] = '\0';
    return text;
}

char* XPUString::createPlatformString() const
{
    const unsigned short* units = unicode_str();
    if (!units)
        return nullptr;
    return unicodeToPlatform(units);
}

void XPUString::deletePlatformString(char* text)
{
    if (text)
        svg_free(text);
}

void XPUString::setFromPlatformString(const char* text, int n)
{
    unsigned short* units = platformToUnicode(text, false, n);
    if (!units) {
        erase();
        return;
    }
    // Until m_unicode takes the units over below, this function owns them and must free them if
    // setData throws.
    try {
        setData(units, -1, false);
    } catch (...) {
        svg_free(units);
        throw;
    }
    // The decoded units are exactly this text's UTF-16 form.
    dropCache();
    // Stored after setData and dropCache, so that neither can discard the new units. From here on
    // the string holds them and they must not be freed here.
    m_unicode = units;
    m_unicodeLength = WCharStrLength(units);
}

// Decodes the byte as a complete text of its own. When that gives nothing, as for 0xE9 in a UTF-8
// locale, the byte value itself is the answer.
unsigned short XPUString::charCodeToUnicode(int byte)
{
    const char text[2] = {static_cast<char>(byte), '\0'};
    unsigned short* units = platformToUnicode(text, false, 1);
    const unsigned short unit = units ? units[0] : 0;
    svg_free(units);
    return unit ? unit : static_cast<unsigned short>(byte);
}

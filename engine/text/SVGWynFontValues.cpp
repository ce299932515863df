/*
 * Asks the engine for a font's values through bounded stack buffers, so a caller gets either a
 * complete answer or a plain failure: false for numbers, an empty string for text.
 */
#include "SVGWynFontValues.h"

#include <cstring>

#include "SVGZygPortStatics.h"

namespace {

constexpr int32_t kMaxValues = 64;

} // namespace

bool readFontValues(WynFontDict* font, const char* key, int32_t* out, int32_t count)
{
    if (!font || !out || count <= 0 || count > kMaxValues)
        return false;
    // The answer lands here first: if 12 bytes were asked and 8 came, the caller's array is
    // untouched.
    int32_t values[kMaxValues];
    const uint32_t size = static_cast<uint32_t>(count) * sizeof(int32_t);
    if (SVGZygPortStatics::WynGetVal(font, key, values, size) != static_cast<int32_t>(size))
        return false;
    std::memcpy(out, values, size);
    return true;
}

XPString readFontText(WynFontDict* font, const char* key, uint32_t size)
{
    char buffer[kMaxFontTextSize] = {};
    if (!font || size == 0 || size > sizeof buffer || !SVGZygPortStatics::WynGetVal(font, key, buffer, size))
        return XPString();
    // The engine fills the buffer it is given; the text ends inside it.
    buffer[size - 1] = '\0';
    return XPString(buffer);
}

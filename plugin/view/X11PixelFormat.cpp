/*
 * Derives the order of colour bytes in memory by turning each mask into a byte index and mirroring
 * it for servers that put the most significant byte first.
 */
#include "X11PixelFormat.h"

#include <cstdio>
#include <cstring>

namespace {

int byteIndexOfMask(unsigned long mask)
{
    switch (mask) {
    case 0xFFul:
        return 0;
    case 0xFF00ul:
        return 1;
    case 0xFF0000ul:
        return 2;
    case 0xFF000000ul:
        return 3;
    default:
        std::fprintf(stderr, "Unexpected pixel component mask: %08X\n", static_cast<unsigned>(mask));
        return 0;
    }
}

} // namespace

void pixelFormatOfVisual(Display* display, const Visual* visual, int bitsPerPixel, char format[8])
{
    std::memset(format, 0, 8);
    std::memcpy(format, "XXXX", 4);
    const bool mostSignificantFirst = ImageByteOrder(display) == MSBFirst;
    const struct {
        unsigned long mask;
        char name;
    } colours[] = {{visual->red_mask, 'R'}, {visual->green_mask, 'G'}, {visual->blue_mask, 'B'}};
    for (const auto& colour : colours) {
        // Red mask 0xFF0000 is byte 2. In 32 bits with the usual green and blue masks that gives
        // "BGRX"; most significant first, red moves to 3 - 2 = 1, giving "XRGB".
        int index = byteIndexOfMask(colour.mask);
        // Three-byte pixels mirror within their three bytes.
        if (mostSignificantFirst)
            index = (bitsPerPixel == 24 ? 2 : 3) - index;
        if (index < 0)
            index = 0;
        format[index] = colour.name;
    }
    if (bitsPerPixel == 24)
        format[3] = '\0';
}

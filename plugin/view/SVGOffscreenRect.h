// A rectangle of an off-screen buffer as the view object renders into it:
// position and size, the buffer's pixel format and row length, and the
// address of the rectangle's first byte (null while not checked out).
//
// A pixel format names the bytes of one pixel in memory order: R, G, B for
// colour, A for alpha, X for a byte without colour ("BGR", "BGRX", "RGBA").
#ifndef SVG_OFFSCREEN_RECT_H
#define SVG_OFFSCREEN_RECT_H

#include <cstdint>
#include <cstring>

struct SVGOffscreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    char format[8] = {};
    int32_t byteWidth = 0;
    uint8_t* data = nullptr;

    void setFormat(const char* text)
    {
        // Through a copy: the text may be this rectangle's own.
        char copy[sizeof format] = {};
        std::strncpy(copy, text ? text : "", sizeof format - 1);
        std::memcpy(format, copy, sizeof format);
    }
};

// A rectangle with only its position and size set.
inline SVGOffscreenRect offscreenRect(int x, int y, int width, int height)
{
    SVGOffscreenRect rect;
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    return rect;
}

// Bytes of one pixel of a format.
inline int pixelSizeOf(const char* format)
{
    return static_cast<int>(std::strlen(format));
}

inline bool formatHasAlpha(const char* format)
{
    return std::strchr(format, 'A') != nullptr;
}

#endif // SVG_OFFSCREEN_RECT_H

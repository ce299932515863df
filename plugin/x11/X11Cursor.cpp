#include "X11Cursor.h"

#include <X11/cursorfont.h>

#include <algorithm>

namespace {

const int kCursorSize = 32;
const int kBitmapRowBytes = kCursorSize / 8;

} // namespace

X11Cursor::~X11Cursor()
{
    if (m_cursor && m_display)
        XFreeCursor(m_display, m_cursor);
}

Cursor X11Cursor::createStandard(Display* display, int32_t style)
{
    if (!display)
        return 0;
    switch (style) {
    case 1:
        return XCreateFontCursor(display, XC_left_ptr);
    case 2:
        return XCreateFontCursor(display, XC_xterm);
    case 3:
        return XCreateFontCursor(display, XC_watch);
    default:
        return 0;
    }
}

Cursor X11Cursor::createFromImage(Display* display, int32_t width, int32_t height, const uint8_t* pixels,
                                  uint64_t byteCount, int32_t hotX, int32_t hotY)
{
    if (!display || width <= 0 || height <= 0 || !pixels)
        return 0;
    // The engine's block must hold the whole image it describes, not just
    // the part read: anything shorter is not the image it claims to be.
    if (byteCount / 4 / static_cast<uint64_t>(width) < static_cast<uint64_t>(height))
        return 0;
    const int usedWidth = std::min(width, kCursorSize);
    const int usedHeight = std::min(height, kCursorSize);
    char source[kCursorSize * kBitmapRowBytes] = {};
    char mask[kCursorSize * kBitmapRowBytes] = {};
    for (int y = 0; y < usedHeight; ++y) {
        const uint8_t* row = pixels + static_cast<uint64_t>(y) * static_cast<uint64_t>(width) * 4;
        for (int x = 0; x < usedWidth; ++x) {
            const uint8_t* pixel = row + x * 4;
            if (pixel[0] == 0)
                continue;
            // Bitmaps run least significant bit first.
            const char bit = static_cast<char>(1 << (x % 8));
            mask[y * kBitmapRowBytes + x / 8] |= bit;
            if (pixel[1] == 255 && pixel[2] == 255 && pixel[3] == 255)
                source[y * kBitmapRowBytes + x / 8] |= bit;
        }
    }
    const Window root = DefaultRootWindow(display);
    const Pixmap sourceBitmap = XCreateBitmapFromData(display, root, source, kCursorSize, kCursorSize);
    const Pixmap maskBitmap = XCreateBitmapFromData(display, root, mask, kCursorSize, kCursorSize);
    XColor white{};
    white.red = white.green = white.blue = 65535;
    white.flags = DoRed | DoGreen | DoBlue;
    XColor black{};
    black.flags = DoRed | DoGreen | DoBlue;
    // A hot spot off the bitmap is an X protocol error, which ends the
    // process: it is kept on the bitmap instead.
    const unsigned spotX = static_cast<unsigned>(std::clamp(hotX, 0, kCursorSize - 1));
    const unsigned spotY = static_cast<unsigned>(std::clamp(hotY, 0, kCursorSize - 1));
    const Cursor cursor = XCreatePixmapCursor(display, sourceBitmap, maskBitmap, &white, &black, spotX, spotY);
    XFreePixmap(display, sourceBitmap);
    XFreePixmap(display, maskBitmap);
    return cursor;
}

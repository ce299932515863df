// A mouse cursor the engine owns through its handle: an X font cursor or a
// cursor made from a small image. Dropping the handle frees the X cursor.
#ifndef X11_CURSOR_H
#define X11_CURSOR_H

#include <X11/Xlib.h>

#include <cstdint>

#include "BaseHostSupports.h"

class X11Cursor : public BaseCursor {
public:
    // Takes over `cursor` (0 for none).
    X11Cursor(Display* display, Cursor cursor) : m_display(display), m_cursor(cursor) {}
    ~X11Cursor() override;

    Cursor getXCursor() const { return m_cursor; }

    // A font cursor for the engine's style (1 default, 2 text, 3 wait);
    // 0 for any other style.
    static Cursor createStandard(Display* display, int32_t style);
    // A two-colour cursor from the top-left 32 x 32 pixels of an image of
    // 4-byte pixels (alpha, then three colour bytes): opaque white pixels
    // show white, other opaque pixels black, transparent ones nothing. 0
    // when the size is not positive or the bytes do not cover the image.
    static Cursor createFromImage(Display* display, int32_t width, int32_t height, const uint8_t* pixels,
                                  uint64_t byteCount, int32_t hotX, int32_t hotY);

private:
    Display* m_display;
    Cursor m_cursor;
};

#endif // X11_CURSOR_H

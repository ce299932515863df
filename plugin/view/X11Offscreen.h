// A memory buffer that can be copied to an X drawable.
#ifndef X11_OFFSCREEN_H
#define X11_OFFSCREEN_H

#include <X11/Xlib.h>

#include "MemoryOffscreen.h"

class X11Offscreen : public MemoryOffscreen {
public:
    using BaseOffscreen::blit;

    // Whether the buffer was made in full; an invalid one draws nothing.
    virtual bool isValid() const = 0;
    // Copies (x, y, width, height) of the buffer to the same place of the
    // drawable.
    virtual void blit(Drawable drawable, int x, int y, int width, int height) = 0;
    virtual void flush() = 0;

protected:
    explicit X11Offscreen(Display* display) : m_display(display) {}
    // A graphics context for copies to the window (black on white).
    void createGC(Window window);
    void freeGC();

    Display* m_display = nullptr;
    GC m_gc = nullptr;
    bool m_valid = false;
};

#endif // X11_OFFSCREEN_H

// Chooses the buffer for an X window: a shared-memory pixmap when the
// display is local, the option "xshm" is on and shared memory has not
// failed in this process, else an image sent with XPutImage.
#ifndef X11_OFFSCREEN_FACTORY_H
#define X11_OFFSCREEN_FACTORY_H

#include <X11/Xlib.h>

class X11Offscreen;

// A valid buffer, or null when none can be made.
X11Offscreen* createX11Offscreen(Display* display, Window window, int x, int y, int width, int height);

#endif // X11_OFFSCREEN_FACTORY_H

// Seeing the plug-in's pixels reach the window: the host stands in front of
// the three Xlib calls that put pixels on a window (XCopyArea from a
// buffer pixmap, XPutImage and XShmPutImage of an image), reports the ones
// aimed at the watched window and passes every call on unchanged. The
// plug-in, loaded after the program, binds to the program's definitions
// first.
#ifndef PLOVER_HOST_BLIT_WATCH_H
#define PLOVER_HOST_BLIT_WATCH_H

#include <X11/Xlib.h>

using BlitObserver = void (*)(int x, int y, unsigned width, unsigned height, void* datum);

void watchBlits(Window window, BlitObserver observer, void* datum);

#endif // PLOVER_HOST_BLIT_WATCH_H

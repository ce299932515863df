// The window's pixels as an RGB PNG file.
#ifndef PLOVER_HOST_SCREENSHOT_H
#define PLOVER_HOST_SCREENSHOT_H

#include <X11/Xlib.h>

#include <string>

// False when the window cannot be read or the file written.
bool saveWindowAsPNG(Display* display, Window window, const std::string& path);

#endif // PLOVER_HOST_SCREENSHOT_H

// The pixel format of a true-colour visual as bytes in memory: where its
// red, green and blue masks put each colour, as the server's byte order
// lays the pixel out.
#ifndef X11_PIXEL_FORMAT_H
#define X11_PIXEL_FORMAT_H

#include <X11/Xlib.h>

// Writes the format (3 or 4 characters and a zero) into `format`.
void pixelFormatOfVisual(Display* display, const Visual* visual, int bitsPerPixel, char format[8]);

#endif // X11_PIXEL_FORMAT_H

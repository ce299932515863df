// Ports over an X drawable: a window (NewWindowPort) or a pixmap, the
// platform's bitmap (NewBitmapPort). Such a port is an image port over
// pixels of its own the size of the drawable, read from the drawable when
// it is made; whatever is painted into those pixels outside transparency
// groups is copied to the drawable straight away, through cairo's xlib
// surface.
#ifndef ZYG_DRAWABLE_PORTS_H
#define ZYG_DRAWABLE_PORTS_H

#include "Geometry.h"

#include <cstdint>

namespace zyg {

struct ImagePortData;

// The drawable a port shows its pixels on; an empty one (id 0) for a port
// over an image only. Plain values: the visual belongs to the connection
// the port was made on, which `connection` names, and is used only while
// that connection is open.
struct PortDrawable {
    unsigned long id = 0;
    void* visual = nullptr;
    int32_t depth = 0;
    int32_t screen = 0;
    uint32_t connection = 0;
};

// Copies the area of the port's pixels to its drawable; nothing for a
// port without one, or whose connection has since been closed.
void showOnDrawable(const ImagePortData& port, const IntRect& area);

// Closes the library's connection to the display (at the library's stop);
// ports made on it stop showing anything.
void closeDrawableDisplay();

} // namespace zyg

#endif // ZYG_DRAWABLE_PORTS_H

// An off-screen surface of the host's that a port can draw into: its
// pixels as a graphics-manager image or as a platform bitmap, and the
// copies a port makes to save and restore a region of it.
#ifndef I_OFFSCREEN_PORT_H
#define I_OFFSCREEN_PORT_H

#include "CZygObjects.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"

class IOffscreenPort {
public:
    IOffscreenPort() = default;
    IOffscreenPort(const IOffscreenPort&) = delete;
    IOffscreenPort& operator=(const IOffscreenPort&) = delete;

    // The pixels as an image; empty when the surface has none.
    virtual CZygImage getImage() = 0;
    // The platform's bitmap of the surface.
    virtual void* getPlatformBitmap() = 0;
    // A new surface of that size, or null; the caller deletes it.
    virtual IOffscreenPort* newOffscreenPort(short width, short height) = 0;
    // Copies the rectangle of this surface into the other with its
    // top-left corner at the point.
    virtual void copyRect(const SVGInt16Rect& rect, IOffscreenPort& destination,
                          const SVGInt16Point& at) = 0;
    virtual ~IOffscreenPort() = default;
};

#endif // I_OFFSCREEN_PORT_H

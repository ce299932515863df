// Pixels that belong to the host: a buffer it hands over with a pixel
// format named by letters ("RGB", "BGRA", "XRGB"...) and rows some bytes
// apart. Both the view's renderTo and the tiling renderer draw into such
// buffers through a port made here.
#ifndef SVG_HOST_PIXELS_H
#define SVG_HOST_PIXELS_H

#include <cstdint>

#include "SVGInt16Rect.h"
#include "XPString.h"

class SVGZygPort;

// A pixel format as the host names it: one letter a byte, so its length is
// the bytes of a pixel. A first letter "B" puts blue first; four or more
// bytes without an "X" at the first or fourth place carry alpha (an "X"
// byte is padding).
struct SVGHostPixelFormat {
    int bytesPerPixel;
    bool blueFirst;
    bool hasAlpha;
    bool alphaFirst;

    explicit SVGHostPixelFormat(const XPString& format);

    // The graphics library draws into 3- and 4-byte pixels only.
    bool isDrawable() const { return bytesPerPixel == 3 || bytesPerPixel == 4; }
    uint16_t imageRecordColorSpace() const;
};

// A port drawing into the host's pixels of the device rectangle, whose
// top-left pixel `pixels` addresses, rows `rowBytes` apart; null when the
// graphics library cannot make one. The caller checks beforehand that the
// buffer holds the rectangle and deletes the port.
SVGZygPort* SVGNewHostPixelPort(void* pixels, const SVGInt16Rect& area, uint32_t rowBytes,
                                const SVGHostPixelFormat& format, float gamma);

#endif // SVG_HOST_PIXELS_H

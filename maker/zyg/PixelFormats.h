// The pixel layouts ports draw into, as the engine reads and writes them:
// straight (not premultiplied) alpha, in byte order gray; gray, alpha;
// R, G, B (blue first with layout 0x100); and 32-bit A, R, G, B, blue first
// B, G, R, A with layout 0x100 and R, G, B, A with layout 0x200, an X byte
// standing for the alpha of a space without it.
#ifndef ZYG_PIXEL_FORMATS_H
#define ZYG_PIXEL_FORMATS_H

#include "Geometry.h"
#include "Images.h"

namespace zyg {

struct PixelFormat {
    uint32_t bytesPerPixel = 0;
    // Byte offsets within a pixel; -1 where the layout has no such byte.
    int red = -1, green = -1, blue = -1, gray = -1, alpha = -1, padding = -1;

    bool isGray() const { return gray >= 0; }
    bool hasAlpha() const { return alpha >= 0; }
};

// The layout of an image's pixels; false for an image ports cannot draw
// into (indexed, CMYK, fewer than 8 bits a pixel, an unknown layout).
bool pixelFormatOf(const ImageData& image, PixelFormat& format);

// Pixels a port draws into: device pixel (x, y) is the pixel (x - left,
// y - top) of the buffer.
struct Target {
    uint8_t* pixels = nullptr;
    uint32_t rowBytes = 0;
    IntRect bounds;
    PixelFormat format;

    uint8_t* at(int32_t x, int32_t y) const
    {
        return pixels + size_t(y - bounds.top) * rowBytes + size_t(x - bounds.left) * format.bytesPerPixel;
    }
};

// The gray a colour becomes (SVG's luminance: 0.2125 R + 0.7154 G +
// 0.0721 B), each value from 0 to 1. A gray colour stays exactly itself,
// which the rounded weights alone would not promise.
inline float grayOf(float red, float green, float blue)
{
    if (red == green && green == blue)
        return red;
    return static_cast<float>(0.2125 * red + 0.7154 * green + 0.0721 * blue);
}

} // namespace zyg

#endif // ZYG_PIXEL_FORMATS_H

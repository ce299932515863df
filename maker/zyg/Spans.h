// Spans: the colours a paint gives one row of device pixels, each pixel
// four bytes of straight (not premultiplied) colour and alpha. The bytes
// sit in the order of the pixels being painted, so that spans composite
// into four-byte pixels without reordering.
#ifndef ZYG_SPANS_H
#define ZYG_SPANS_H

#include "PixelFormats.h"

#include <cstdint>

namespace zyg {

// Byte offsets of red, green, blue and alpha within a span pixel.
struct ChannelOrder {
    int red = 0, green = 1, blue = 2, alpha = 3;

    // Shifted into place rather than stored byte by byte: a pixel read
    // back just after its bytes were stored one by one stalls the
    // processor.
    uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) const
    {
        return uint32_t(r) << (8 * red) | uint32_t(g) << (8 * green) | uint32_t(b) << (8 * blue) |
               uint32_t(a) << (8 * alpha);
    }
    uint8_t byte(uint32_t pixel, int offset) const { return static_cast<uint8_t>(pixel >> (8 * offset)); }
    uint8_t alphaOf(uint32_t pixel) const { return byte(pixel, alpha); }
};

// The order spans take for pixels of the format: a four-byte format's own
// (its padding byte standing for alpha), R, G, B, A after the colour bytes
// of a three-byte one, and R, G, B, A for gray, which is made from them.
inline ChannelOrder spanOrderFor(const PixelFormat& format)
{
    if (format.isGray())
        return {};
    if (format.bytesPerPixel == 4)
        return {format.red, format.green, format.blue, format.hasAlpha() ? format.alpha : format.padding};
    return {format.red, format.green, format.blue, 3};
}

// What paints with more than one colour: it writes the colours of count
// pixels from device pixel (x, y) rightwards.
class SpanSource {
public:
    SpanSource() = default;
    SpanSource(const SpanSource&) = delete;
    SpanSource& operator=(const SpanSource&) = delete;
    virtual ~SpanSource() = default;

    virtual void row(int32_t x, int32_t y, int32_t count, uint32_t* out) = 0;
    // Whether row only reads what the source was made with, so that
    // another thread may ask for rows while the maker goes on.
    virtual bool rowsOnAnyThread() const { return false; }
};

} // namespace zyg

#endif // ZYG_SPANS_H

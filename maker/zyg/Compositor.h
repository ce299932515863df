// Painting coverage into pixels. Pixels hold straight alpha, so the
// blending works on straight values: over an opaque pixel the colour moves
// towards the paint by its effective alpha; over a translucent one colour
// and alpha are both recomputed. A pixel without coverage, or whose
// effective alpha rounds to 0, is never written.
#ifndef ZYG_COMPOSITOR_H
#define ZYG_COMPOSITOR_H

#include "BlendModes.h"
#include "ColorConversion.h"
#include "Coverage.h"
#include "Linearization.h"
#include "Spans.h"

namespace zyg {

// Where drawing lands: a port's pixels, or a transparency group's with
// what the group keeps beside them.
struct Destination {
    Target target;
    ChannelOrder order;
    // A group that is not isolated: its own alpha, without the backdrop it
    // started from; one byte a pixel over the target's bounds.
    uint8_t* ownAlpha = nullptr;
    uint32_t ownAlphaStride = 0;
    // A knockout group: every drawing composites with the pixels the
    // group started from (laid out as the target's), or with clear pixels
    // when there are none (an isolated group), and replaces what earlier
    // drawings left where it covers.
    bool knockout = false;
    const uint8_t* initial = nullptr;

    static Destination over(const Target& target)
    {
        Destination destination;
        destination.target = target;
        destination.order = spanOrderFor(target.format);
        return destination;
    }
    bool isPlain() const { return !ownAlpha && !knockout; }
    // The group's own alpha of pixel (x, y); null when it keeps none.
    uint8_t* ownAlphaAt(int32_t x, int32_t y) const
    {
        return ownAlpha ? ownAlpha + size_t(y - target.bounds.top) * ownAlphaStride + (x - target.bounds.left)
                        : nullptr;
    }
};

// How a drawing mixes with what it is drawn over.
struct Blending {
    int32_t mode = kBlendNormal;
    // Tables to composite through in linear light; null to composite the
    // stored values.
    const Linearization* linear = nullptr;

    bool isPlain() const { return mode == kBlendNormal && !linear; }
};

// Paints color, its alpha times alpha, through the coverage (whose region
// lies within the target), composited plainly.
void paintSolid(const Target& target, const Mask& coverage, const Rgba& color, float alpha);

// Exclusive-or drawing: every pixel at least half covered has its colour
// bytes (not alpha or padding) flipped where the colour's bytes have bits
// set, so drawing the same twice restores the pixels.
void xorSolid(const Target& target, const Mask& coverage, const Rgba& color);

// Composites count pixels of row y from x: colours (a span in the
// destination's order), each pixel's coverage, its opacity (an alpha
// server's value; null for none) and alpha for all of them (0 to 1). The
// alpha is not rounded to a byte before it meets each colour's own, so
// that groups nested many deep lose no more than a pixel's rounding each.
void compositeSpan(const Destination& destination, const Blending& blending, int32_t x, int32_t y, int32_t count,
                   const uint32_t* colors, const uint8_t* coverage, const uint8_t* opacity, float alpha);

} // namespace zyg

#endif // ZYG_COMPOSITOR_H

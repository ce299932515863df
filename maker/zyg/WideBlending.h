// A constant colour composited over four-byte pixels with alpha, eight
// pixels at a time, on processors with AVX2. Each pixel comes out exactly
// as the four-pixel and one-pixel blending make it (every product and sum
// is a whole number that floats hold exactly, and each quotient is one
// correctly rounded division), so the width never shows in a picture.
// Translucent pixels, which most paint lands on once a few translucent
// shapes overlap, cost one float division per channel: twice as many
// pixels per instruction halves that cost.
#ifndef ZYG_WIDE_BLENDING_H
#define ZYG_WIDE_BLENDING_H

#include "PixelFormats.h"

#include <cstddef>
#include <cstdint>

namespace zyg {

// Whether the functions below may be called: the processor has AVX2 and tests
// have not turned it off.
bool wideBlendingAvailable();
// Tests turn the wide blending off to check the narrower code on the same
// processor; true again restores what the processor allows.
void allowWideBlending(bool allowed);

// Blends the colour bytes paint (in the pixels' byte order; its alpha byte
// unused) at paintAlpha (1 to 255) times each pixel's coverage over rows
// of width pixels, eight at a time, for a format with alpha in four bytes
// (no gray). The rows lie rowBytes apart in the pixels and coverageStride
// apart in the coverage. Only to be called where wideBlendingAvailable().
void blendSolidRows8(uint8_t* pixels, size_t rowBytes, const uint8_t* coverage, size_t coverageStride, int32_t width,
                     int32_t rows, uint32_t paint, uint32_t paintAlpha, const PixelFormat& format);
// The same for span pixels, each colour (in the pixels' byte order) at its
// own effective alpha (0 leaves a pixel as it is).
void blendSpanRow8(uint8_t* pixels, const uint32_t* colors, const uint8_t* alphas, int32_t count,
                   const PixelFormat& format);

} // namespace zyg

#endif // ZYG_WIDE_BLENDING_H

// Painting coverage into a port's pixels. Pixels hold straight alpha, so
// the blending works on straight values: over an opaque pixel the colour
// moves towards the paint by its effective alpha; over a translucent one
// colour and alpha are both recomputed. A pixel without coverage, or whose
// effective alpha rounds to 0, is never written.
#ifndef ZYG_COMPOSITOR_H
#define ZYG_COMPOSITOR_H

#include "Coverage.h"
#include "Paints.h"
#include "PixelFormats.h"

namespace zyg {

// Paints color, its alpha times alpha, through the coverage (whose region
// lies within the target).
void paintSolid(const Target& target, const Mask& coverage, const Rgba& color, float alpha);

// Exclusive-or drawing: every pixel at least half covered has its colour
// bytes (not alpha or padding) flipped where the colour's bytes have bits
// set, so drawing the same twice restores the pixels.
void xorSolid(const Target& target, const Mask& coverage, const Rgba& color);

} // namespace zyg

#endif // ZYG_COMPOSITOR_H

// The coverage of an upright box whose edges lie anywhere (a rectangle
// element placed on fractions of pixels), worked out from its edges
// rather than swept: each pixel's share of the box, its width counted in
// 256ths and its height in 1024ths of a pixel, rounded as libZyg's cells
// round, so that the bytes are those the cells would give the rectangle's
// path.
#ifndef ZYG_BOX_COVERAGE_H
#define ZYG_BOX_COVERAGE_H

#include "Coverage.h"
#include "Geometry.h"

namespace zyg {

// Writes the box's coverage over the mask's region, leaving the bytes it
// does not cover as they are.
void renderBox(const Mask& mask, const Box& box);

} // namespace zyg

#endif // ZYG_BOX_COVERAGE_H

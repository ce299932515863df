// Square caps of subpaths without length. The rasteriser draws the round
// caps of such a subpath (a dot) but leaves the square ones out, having no
// direction to turn them by. Each is a square as wide as the pen, centred
// on the subpath's point and turned along the path's direction there, or
// along the pen's x axis when the path has none.
#ifndef ZYG_ZERO_LENGTH_CAPS_H
#define ZYG_ZERO_LENGTH_CAPS_H

#include "Path.h"

#include <cairo.h>

namespace zyg {

// Adds the squares of a pen of width under matrix (invertible) to the
// context's path in device coordinates, moved by (dx, dy); false when
// there are none.
bool addZeroLengthSquares(cairo_t* context, const PathData& path, double width, const Matrix& matrix, double dx,
                          double dy);
// The device box of those squares (no points when there are none).
Box zeroLengthSquaresBounds(const PathData& path, double width, const Matrix& matrix);

} // namespace zyg

#endif // ZYG_ZERO_LENGTH_CAPS_H

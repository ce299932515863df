// Square caps of subpaths without length. The rasteriser draws the round
// caps of such a subpath (a dot) but leaves the square ones out, having no
// direction to turn them by. Each is a square as wide as the pen, centred
// on the subpath's point and turned along the path's direction there, or
// along the pen's x axis when the path has none.
#ifndef ZYG_ZERO_LENGTH_CAPS_H
#define ZYG_ZERO_LENGTH_CAPS_H

#include "Path.h"

#include <cmath>

#include <cairo.h>

namespace zyg {

// Adds the squares of a pen of width under matrix (invertible) to the
// context's path in device coordinates, moved by (dx, dy); false when
// there are none.
bool addZeroLengthSquares(cairo_t* context, const PathData& path, double width, const Matrix& matrix, double dx,
                          double dy);
// The device box of those squares (no points when there are none).
Box zeroLengthSquaresBounds(const PathData& path, double width, const Matrix& matrix);

// Calls visit(corners) with the four device corners of every square, in
// one turning order for all of them, so that they fill as a union.
template <class Visit>
void visitZeroLengthSquares(const PathData& path, double width, const Matrix& matrix, Visit visit)
{
    const Matrix inverse = matrix.inverse();
    path.visitZeroLengthSubpaths([&](Point at, Point direction) {
        // The direction in the pen's space, half the width long.
        Point along = inverse.applyToVector(direction);
        const double length = std::hypot(along.x, along.y);
        along = length > 0 && std::isfinite(length) ? Point{along.x / length, along.y / length} : Point{1, 0};
        const Point u = matrix.applyToVector({0.5 * width * along.x, 0.5 * width * along.y});
        const Point v = matrix.applyToVector({-0.5 * width * along.y, 0.5 * width * along.x});
        const Point corners[4] = {{at.x - u.x - v.x, at.y - u.y - v.y},
                                  {at.x + u.x - v.x, at.y + u.y - v.y},
                                  {at.x + u.x + v.x, at.y + u.y + v.y},
                                  {at.x - u.x + v.x, at.y - u.y + v.y}};
        visit(corners);
    });
}

} // namespace zyg

#endif // ZYG_ZERO_LENGTH_CAPS_H

#include "ZeroLengthCaps.h"

#include <cmath>

namespace zyg {

namespace {

// Calls visit(corners) with the four device corners of every square, in
// one turning order for all of them, so that they fill as a union.
template <class Visit>
void visitSquares(const PathData& path, double width, const Matrix& matrix, Visit visit)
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

} // namespace

bool addZeroLengthSquares(cairo_t* context, const PathData& path, double width, const Matrix& matrix, double dx,
                          double dy)
{
    bool any = false;
    visitSquares(path, width, matrix, [&](const Point (&corners)[4]) {
        cairo_move_to(context, corners[0].x + dx, corners[0].y + dy);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(context, corners[i].x + dx, corners[i].y + dy);
        cairo_close_path(context);
        any = true;
    });
    return any;
}

Box zeroLengthSquaresBounds(const PathData& path, double width, const Matrix& matrix)
{
    Box box = Box::none();
    visitSquares(path, width, matrix, [&](const Point (&corners)[4]) {
        for (const Point& corner : corners)
            box.add(corner);
    });
    return box;
}

} // namespace zyg

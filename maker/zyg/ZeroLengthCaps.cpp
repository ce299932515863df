/*
 * Walks the squares of visitZeroLengthSquares either into a cairo path or into a bounding box.
 * Both walks pass on the same path, width and matrix, so the box fits the squares as drawn before
 * (dx, dy) moves them.
 */
#include "ZeroLengthCaps.h"

namespace zyg {

bool addZeroLengthSquares(cairo_t* context, const PathData& path, double width, const Matrix& matrix, double dx,
                          double dy)
{
    bool any = false;
    visitZeroLengthSquares(path, width, matrix, [&](const Point (&corners)[4]) {
        cairo_move_to(context, corners[0].x + dx, corners[0].y + dy);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(context, corners[i].x + dx, corners[i].y + dy);
        // Closed one by one, so each square is a subpath of its own.
        cairo_close_path(context);
        any = true;
    });
    return any;
}

Box zeroLengthSquaresBounds(const PathData& path, double width, const Matrix& matrix)
{
    Box box = Box::none();
    visitZeroLengthSquares(path, width, matrix, [&](const Point (&corners)[4]) {
        for (const Point& corner : corners)
            box.add(corner);
    });
    return box;
}

} // namespace zyg

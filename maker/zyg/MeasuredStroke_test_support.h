// For tests of shortcuts past measuring a stroke: the pixels of the box
// measured as strokes are measured for their bounds, cairo's box of the
// outline in the pen's space with its corners mapped back to device space.
#ifndef ZYG_MEASURED_STROKE_TEST_SUPPORT_H
#define ZYG_MEASURED_STROKE_TEST_SUPPORT_H

#include "Path.h"
#include "StrokeStyle.h"

#include <cairo.h>

namespace zyg {

inline IntRect measuredPixels(const PathData& path, const StrokeStyle& style, const Matrix& matrix)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* context = cairo_create(surface);
    cairo_surface_destroy(surface);
    path.appendTo(context, 0, 0);
    const cairo_matrix_t pen = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
    cairo_set_matrix(context, &pen);
    style.applyTo(context, matrix);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_stroke_extents(context, &x1, &y1, &x2, &y2);
    const bool ok = cairo_status(context) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(context);
    Box measured = Box::none();
    if (ok && x1 < x2 && y1 < y2) {
        for (Point corner : {Point{x1, y1}, Point{x2, y1}, Point{x1, y2}, Point{x2, y2}})
            measured.add(matrix.apply(corner));
    }
    return pixelsTouched(measured);
}

} // namespace zyg

#endif // ZYG_MEASURED_STROKE_TEST_SUPPORT_H

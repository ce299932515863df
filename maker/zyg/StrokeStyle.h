// How a path is stroked: width, caps, joins, miter limit, dashes and
// stroke adjustment, all in user space (the matrix at the time of the
// stroke maps the pen).
#ifndef ZYG_STROKE_STYLE_H
#define ZYG_STROKE_STYLE_H

#include "BinderMemory.h"
#include "Geometry.h"

#include <cairo.h>

namespace zyg {

enum { kCapButt = 0, kCapRound = 1, kCapSquare = 2 };
enum { kJoinMiter = 0, kJoinRound = 1, kJoinBevel = 2 };

struct StrokeStyle {
    float width = 1;
    int32_t cap = kCapButt;
    int32_t join = kJoinMiter;
    float miterLimit = 10;
    float dashOffset = 0;
    BinderVector<float> dashes;
    bool adjust = false;

    // Whether a pen of this width under matrix draws anything: a finite,
    // positive width under an invertible matrix that keeps the pen within
    // the rasteriser's range.
    bool drawsUnder(const Matrix& matrix) const;
    // How far from the path the stroke can reach along each device axis.
    Point reachUnder(const Matrix& matrix) const;
    // Sets the context's stroke parameters. Dashes are used when they are
    // finite, not negative, not all 0 and not so short that the path would
    // need more than a hundred thousand of them (the line is then solid).
    void applyTo(cairo_t* context, double pathLength, const Matrix& matrix) const;
};

} // namespace zyg

#endif // ZYG_STROKE_STYLE_H

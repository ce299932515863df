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

// The pen the rasteriser is given. Its outline is worked out in 24.8
// fixed point, so a pen that would reach farther than that range allows
// from a path's points is narrowed (and its miter limit lowered) until it
// fits. Both pens cover the same pixels wherever the narrowed one still
// reaches (over four million pixels from the path), but for the far ends
// of bevels at corners that turn almost all the way back and of miters
// longer than the range.
struct Pen {
    double width;
    double miterLimit;
};

struct StrokeStyle {
    float width = 1;
    int32_t cap = kCapButt;
    int32_t join = kJoinMiter;
    float miterLimit = 10;
    float dashOffset = 0;
    BinderVector<float> dashes;
    bool adjust = false;

    // Whether a pen of this width under matrix draws anything: a finite,
    // positive width under an invertible matrix.
    bool drawsUnder(const Matrix& matrix) const;
    // The pen a style that drawsUnder matrix is drawn with.
    Pen penUnder(const Matrix& matrix) const;
    // How far from the path the stroke can reach along each device axis.
    Point reachUnder(const Matrix& matrix) const;
    // Sets the context's pen, caps and joins (not the dashes).
    void applyTo(cairo_t* context, const Matrix& matrix) const;
};

} // namespace zyg

#endif // ZYG_STROKE_STYLE_H

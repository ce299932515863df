#include "StrokeStyle.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

// The farthest a pen may reach from a path's points: a path point lies
// within kMaxCoordinate of the origin, and the port it is drawn in within
// 16 bits, so the outline stays inside the rasteriser's 24.8 fixed-point
// range (8,388,608 pixels).
constexpr double kMaxPenReach = 8388608.0 - kMaxCoordinate - 65536.0;

double usableMiterLimit(float limit)
{
    return std::isfinite(limit) ? std::max(1.0, double(limit)) : 10.0;
}

// A square cap reaches half the diagonal of its square.
double capFactor(int32_t cap)
{
    return cap == kCapSquare ? std::sqrt(2.0) : 1.0;
}

// The most a pen length grows in device space, in any direction.
double largestStretch(const Matrix& matrix)
{
    return hypotenuse(matrix.reachX(), matrix.reachY());
}

} // namespace

bool StrokeStyle::drawsUnder(const Matrix& matrix) const
{
    return std::isfinite(width) && width > 0 && matrix.isInvertible();
}

Pen StrokeStyle::penUnder(const Matrix& matrix) const
{
    const double stretch = largestStretch(matrix);
    const double half = std::min(0.5 * double(width), kMaxPenReach / (stretch * capFactor(cap)));
    const double limit = std::min(usableMiterLimit(miterLimit), std::max(1.0, kMaxPenReach / (half * stretch)));
    return {2 * half, limit};
}

Point StrokeStyle::reachUnder(const Matrix& matrix) const
{
    // A miter can reach the limit times half the width from its corner; a
    // square cap the half-diagonal of its square.
    const Pen pen = penUnder(matrix);
    const double factor = std::max(join == kJoinMiter ? pen.miterLimit : 1.0, capFactor(cap));
    const double half = 0.5 * pen.width * factor;
    return {half * matrix.reachX(), half * matrix.reachY()};
}

void StrokeStyle::applyTo(cairo_t* context, const Matrix& matrix) const
{
    const Pen pen = penUnder(matrix);
    cairo_set_line_width(context, pen.width);
    cairo_set_line_cap(context, cap == kCapRound    ? CAIRO_LINE_CAP_ROUND
                                : cap == kCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                    : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context, join == kJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                 : join == kJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(context, pen.miterLimit);
}

} // namespace zyg

#include "StrokeStyle.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

constexpr double kMaxDashes = 100000;

double usableMiterLimit(float limit)
{
    return std::isfinite(limit) ? std::max(1.0, double(limit)) : 10.0;
}

} // namespace

bool StrokeStyle::drawsUnder(const Matrix& matrix) const
{
    if (!std::isfinite(width) || width <= 0 || !matrix.isInvertible())
        return false;
    const Point reach = reachUnder(matrix);
    return reach.x <= kMaxCoordinate && reach.y <= kMaxCoordinate;
}

Point StrokeStyle::reachUnder(const Matrix& matrix) const
{
    // A miter can reach the limit times half the width from its corner; a
    // square cap the half-diagonal of its square.
    double factor = join == kJoinMiter ? usableMiterLimit(miterLimit) : 1.0;
    if (cap == kCapSquare)
        factor = std::max(factor, std::sqrt(2.0));
    const double half = 0.5 * double(width) * factor;
    return {half * matrix.reachX(), half * matrix.reachY()};
}

void StrokeStyle::applyTo(cairo_t* context, double pathLength, const Matrix& matrix) const
{
    cairo_set_line_width(context, width);
    cairo_set_line_cap(context, cap == kCapRound    ? CAIRO_LINE_CAP_ROUND
                                : cap == kCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                    : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context, join == kJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                 : join == kJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(context, usableMiterLimit(miterLimit));
    if (dashes.empty())
        return;
    double period = 0;
    for (float length : dashes) {
        if (!std::isfinite(length) || length < 0)
            return;
        period += length;
    }
    // The shortest a user-space length can become in device space.
    const double frobenius = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b + matrix.c * matrix.c +
                                       matrix.d * matrix.d);
    const double shrink = std::fabs(matrix.a * matrix.d - matrix.b * matrix.c) / frobenius;
    if (!(period > 0) || !std::isfinite(period) || pathLength / (period * shrink) > kMaxDashes)
        return;
    BinderVector<double> lengths(dashes.begin(), dashes.end());
    if (lengths.size() % 2)
        lengths.insert(lengths.end(), dashes.begin(), dashes.end());
    cairo_set_dash(context, lengths.data(), static_cast<int>(lengths.size()),
                   std::isfinite(dashOffset) ? dashOffset : 0.0);
}

} // namespace zyg

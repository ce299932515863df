#include "TurnedStrokeBox.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

// The rasteriser holds points to 1/256 of a pixel: ends this far apart
// stay apart there, and each moves by at most half a step.
constexpr double kFixedStep = 1.0 / 256;
// Beyond the rounding of the ends, what the two mappings round differently
// in cairo's arithmetic and in ours, for matrices the bound below allows.
constexpr double kSlack = 1.0 / 1024;
// The largest error of a mapping there and back, in units of the
// coordinates times the matrix's stretch both ways, that the slack covers.
constexpr double kMostConditioned = 1e9;

bool apart(Point a, Point b)
{
    return std::fabs(a.x - b.x) > 2 * kFixedStep || std::fabs(a.y - b.y) > 2 * kFixedStep;
}

// The box of the four corners of box, each mapped by matrix.
Box mappedBox(const Box& box, const Matrix& matrix)
{
    Box mapped = Box::none();
    for (Point corner : {Point{box.left, box.top}, Point{box.right, box.top}, Point{box.left, box.bottom},
                         Point{box.right, box.bottom}})
        mapped.add(matrix.apply(corner));
    return mapped;
}

double stretch(const Matrix& m)
{
    return std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
}

} // namespace

bool turnedStrokeBoxCovers(const PathData& path, const Matrix& matrix, const IntRect& area)
{
    if (!matrix.isInvertible() || path.isUnusable())
        return false;
    // The ends of every segment of length: the stroke covers its own path,
    // so its outline reaches them.
    Box ends = Box::none();
    const auto segment = [&](Point from, Point to) {
        if (apart(from, to)) {
            ends.add(from);
            ends.add(to);
        }
    };
    const Point* p = path.points().data();
    Point start, last;
    for (PathData::Verb verb : path.verbs()) {
        switch (verb) {
        case PathData::Verb::move:
            start = last = *p++;
            break;
        case PathData::Verb::line:
            segment(last, *p);
            last = *p++;
            break;
        case PathData::Verb::cubic:
            segment(last, p[2]);
            last = p[2];
            p += 3;
            break;
        case PathData::Verb::close:
            segment(last, start);
            last = start;
            break;
        }
    }
    // Moved inwards by the rounding of the ends, the box lies within the
    // outline's; with area, the measured box is never empty.
    const Box inner = ends.grownBy(-kFixedStep, -kFixedStep);
    if (!ends.hasPoints() || inner.isEmpty())
        return false;
    const Matrix inverse = matrix.inverse();
    const double reach = std::max({std::fabs(inner.left), std::fabs(inner.top), std::fabs(inner.right),
                                   std::fabs(inner.bottom), std::fabs(matrix.e), std::fabs(matrix.f)});
    if (!(stretch(matrix) * stretch(inverse) * (reach + 1) < kMostConditioned))
        return false;
    const Box measured = mappedBox(mappedBox(inner, inverse), matrix);
    return pixelsTouched(measured.grownBy(-kSlack, -kSlack)).contains(area);
}

} // namespace zyg

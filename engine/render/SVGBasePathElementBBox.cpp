// The bounding box of a path in user units: its points, and the extrema
// of those curves whose control points reach outside the box so far.
#include "SVGBasePathElementImpl.h"

#include <cmath>

#include "SVGPathType.h"

// Walks the operators and their numbers in step. False comes back for null input, a path with no
// move, or a segment before the first move, and box is then left as it was.
bool SVGBasePathElementImpl::getPathBBox(SVGRectangle& box, const PathOp* ops, const float* data)
{
    if (!ops || !data)
        return false;
    SVGRectangle2 bounds = SVGRectangle2::emptyRect;
    bool started = false;
    const float* current = nullptr;
    const float* subpathStart = nullptr;
    unsigned index = 0;
    for (const PathOp* op = ops; *op != kPathOpEnd; ++op) {
        const float* point = data + index;
        switch (*op) {
        case kPathOpMoveTo:
            started = true;
            subpathStart = point;
            ExpandBBoxByPoint(bounds, point);
            current = point;
            break;
        case kPathOpLineTo:
            if (!started)
                return false;
            ExpandBBoxByPoint(bounds, point);
            current = point;
            break;
        case kPathOpCurveTo:
        case kPathOpArcCurveTo:
            if (!started)
                return false;
            // The end point goes in first; the start is already there. A cubic stays within the
            // hull of its four points, so with both control points inside the box the extrema need
            // no solving.
            ExpandBBoxByPoint(bounds, point + 4);
            if (IsPointOutsideBBox(bounds, point) || IsPointOutsideBBox(bounds, point + 2)) {
                for (int axis = 0; axis < 2; ++axis) {
                    const float p0 = current[axis];
                    const float p1 = point[axis];
                    const float p2 = point[2 + axis];
                    const float p3 = point[4 + axis];
                    // Coefficients of a*t^3 + b*t^2 + c*t + p0. Points 0, 10, 10, 0 on one axis
                    // give c = 30, b = -30, a = 0.
                    const float c = 3 * (p1 - p0);
                    const float b = 3 * (p2 - p1) - c;
                    const float a = p3 - p0 - c - b;
                    ExpandBBoxByCubic(bounds, a, b, c, p0, axis == 0);
                }
            }
            current = point + 4;
            break;
        case kPathOpClosePath:
            if (!started)
                return false;
            // A segment after the close without a new move starts from here.
            current = subpathStart;
            break;
        default:
            break;
        }
        index += SVGPathType::dataParamsOf(*op);
    }
    if (!started)
        return false;
    box = SVGRectangle{bounds.minX, bounds.minY, bounds.maxX - bounds.minX,
                       bounds.maxY - bounds.minY};
    return true;
}

void SVGBasePathElementImpl::ExpandBBoxByCubic(SVGRectangle2& box, float a, float b, float c,
                                               float d, bool isX)
{
    // Parameters 0 and 1 are the curve's ends, which the caller has already added.
    const auto inside = [&](float t) {
        if (t > 0 && t < 1)
            processCritPoint(box, a, b, c, d, t, isX);
    };
    if (a == 0 && b == 0)
        return;
    if (a == 0) {
        // With c = 30 and b = -30 this is t = 0.5, where the curve reaches 7.5.
        inside(-(c / b) * 0.5f);
        return;
    }
    const float A = 3 * a;
    const float B = 2 * b;
    const float discriminant = B * B - 4 * A * c;
    // Without a real root the axis never turns; the negated test also stops a NaN.
    if (!(discriminant >= 0))
        return;
    const float root = std::sqrt(discriminant);
    const float half = float(1.0 / (2.0 * double(A)));
    inside((-B - root) * half);
    inside((-B + root) * half);
}

/*
 * Computes the straight-line distance in long double: differences of 1e30 square to 1e60, far
 * beyond float.
 */
#include "SVGFloatPoint.h"

#include <cmath>

float DistanceBetweenSVGFloatPoints(const _SVGFloatPoint& p, const _SVGFloatPoint& q)
{
    const long double dx = static_cast<long double>(p.x) - q.x;
    const long double dy = static_cast<long double>(p.y) - q.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

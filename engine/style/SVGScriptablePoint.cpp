/*
 * Maps a point through a matrix into a new point, leaving the receiver unchanged.
 */
#include "SVGScriptablePoint.h"

#include "SVGScriptableMatrix.h"

SVGScriptablePoint* SVGScriptablePoint::matrixTransform(SVGScriptableMatrix* matrix) const
{
    if (!matrix)
        return nullptr;
    // Read through the virtual getters, so a subclass that overrides them is mapped by its own
    // coordinates.
    _SVGFloatPoint point = {getX(), getY()};
    matrix->getSVGMatrix().applyToPoint(point);
    return new SVGScriptablePoint(point.x, point.y);
}

/*
 * Gives polyline and polygon their path from the "points" attribute and counts its operations.
 */
#include "SVGDrawPolyElements.h"

const SVGPathType* SVGDrawPolyElement::getPathPtrOrNull() const
{
    return static_cast<const SVGPathType*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kShapeAtomPoints, false));
}

bool SVGDrawPolyElement::getUserSpaceUnclippedBBox(SVGPort*, SVGRectangle& box,
                                                   ValuesBlockSelector) const
{
    return attributePathBBox(box);
}

unsigned long SVGDrawPolyElement::countOps(const SVGPathType& path, bool toClose)
{
    unsigned long count = 0;
    // The end mark is not counted, and null operations give 0. Move, line, line, close counts 4,
    // or 3 with toClose.
    for (const PathOp* op = path.getOps(); op && *op != kPathOpEnd; ++op) {
        if (toClose && *op == kPathOpClosePath)
            break;
        ++count;
    }
    return count;
}

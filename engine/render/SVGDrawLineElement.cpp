/*
 * Turns the two end points of a line into a two-point path, a bounding box or an importer call,
 * resolving the lengths anew each time.
 */
#include "SVGDrawLineElement.h"

#include <cmath>

PathOp SVGDrawLineElement::pathOps[3] = {kPathOpMoveTo, kPathOpLineTo, kPathOpEnd};

SVGDrawLineElement::SVGDrawLineElement(const SVGElementArguments& arguments)
    : SVGDrawShapeElement(arguments, 0x489)
{
}

void SVGDrawLineElement::geometry(SVGPort* port, float out[4]) const
{
    out[0] = geometryLength(port, kShapeAtomX1, SVGPort::kLengthHorizontal);
    out[1] = geometryLength(port, kShapeAtomY1, SVGPort::kLengthVertical);
    out[2] = geometryLength(port, kShapeAtomX2, SVGPort::kLengthHorizontal);
    out[3] = geometryLength(port, kShapeAtomY2, SVGPort::kLengthVertical);
}

void SVGDrawLineElement::fillPath(SVGPort* port, SVGPathType& path) const
{
    // The four floats are one point for the move-to and one for the line-to, in the order
    // geometry() writes them, so it can fill the path's array directly.
    if (!path.setStaticOps(pathOps, 3, 4))
        return;
    geometry(port, path.getMutableData());
}

bool SVGDrawLineElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                   ValuesBlockSelector) const
{
    float g[4];
    geometry(port, g);
    // The ends may come in either order: (30, 10) to (10, 40) gives x 10, y 10, width 20, height
    // 30. A horizontal line has height 0.
    box = SVGRectangle{std::fmin(g[0], g[2]), std::fmin(g[1], g[3]), std::fabs(g[2] - g[0]),
                       std::fabs(g[3] - g[1])};
    return true;
}

void SVGDrawLineElement::beginImport(SVGPort* port, const SVGPathType&)
{
    float g[4];
    geometry(port, g);
    port->beginLineElement(this, g[0], g[1], g[2], g[3]);
}

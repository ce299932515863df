/*
 * Builds the outline, box and importer calls of ellipses and circles from one set of four numbers:
 * centre x, centre y and two radii. Each class resolves its lengths in geometry(), and the shared
 * base turns the result into a path, a bounding box or the test for a missing radius. Nothing is
 * cached, so every call resolves the lengths afresh.
 */
#include "SVGDrawEllipseElement.h"

namespace {

// A quarter arc's control points lie this far along the tangents.
const double kArcFactor = 0.5522847498307935;

} // namespace

// The operations fix the float count: 2 for the move-to and 6 for each of four curves make the 26
// that fillPath and initPathData use.
PathOp SVGDrawEllipseElement::pathOps[6] = {kPathOpMoveTo,  kPathOpCurveTo, kPathOpCurveTo,
                                            kPathOpCurveTo, kPathOpCurveTo, kPathOpEnd};
PathOp SVGDrawCircleElement::pathOps[6] = {kPathOpMoveTo,  kPathOpCurveTo, kPathOpCurveTo,
                                           kPathOpCurveTo, kPathOpCurveTo, kPathOpEnd};

void SVGDrawEllipseElement::initPathData(const SVGPathType& path, float cx, float cy, float rx,
                                         float ry)
{
    float* out = const_cast<SVGPathType&>(path).getMutableData();
    // Without an array of at least 26 floats the path is left as it was.
    if (!out || path.getDataCount() < 26)
        return;
    const float kx = float(kArcFactor * rx);
    const float ky = float(kArcFactor * ry);
    // Starts at the top and passes right, bottom and left, with y growing downwards. With rx = 10,
    // kx is about 5.52, so the first control point lies 5.52 right of the top point.
    const float floats[26] = {cx, cy - ry,
                              cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy,
                              cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry,
                              cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy,
                              cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry};
    for (int i = 0; i < 26; ++i)
        out[i] = floats[i];
}

// What circles and ellipses share.

void SVGDrawRoundElement::fillPath(SVGPort* port, SVGPathType& path) const
{
    float g[4];
    geometry(port, g);
    // The floats are written only once the path has accepted the operations and the count.
    if (path.setStaticOps(m_ops, 6, 26))
        SVGDrawEllipseElement::initPathData(path, g[0], g[1], g[2], g[3]);
}

bool SVGDrawRoundElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                    ValuesBlockSelector) const
{
    float g[4];
    geometry(port, g);
    box = SVGRectangle{g[0] - g[2], g[1] - g[3], 2 * g[2], 2 * g[3]};
    return true;
}

bool SVGDrawRoundElement::isRenderingDisabled(SVGPort* port) const
{
    float g[4];
    geometry(port, g);
    // Written as a negated test so that a NaN radius disables rendering too, as zero and negative
    // ones do.
    return !(g[2] > 0) || !(g[3] > 0);
}

// Ellipse.

void SVGDrawEllipseElement::geometry(SVGPort* port, float out[4]) const
{
    out[0] = geometryLength(port, kShapeAtomCx, SVGPort::kLengthHorizontal);
    out[1] = geometryLength(port, kShapeAtomCy, SVGPort::kLengthVertical);
    out[2] = geometryLength(port, kShapeAtomRx, SVGPort::kLengthHorizontal);
    out[3] = geometryLength(port, kShapeAtomRy, SVGPort::kLengthVertical);
}

void SVGDrawEllipseElement::beginImport(SVGPort* port, const SVGPathType&)
{
    float g[4];
    geometry(port, g);
    port->beginEllipseElement(this, g[0], g[1], g[2], g[3]);
}

// Circle.

void SVGDrawCircleElement::geometry(SVGPort* port, float out[4]) const
{
    out[0] = geometryLength(port, kShapeAtomCx, SVGPort::kLengthHorizontal);
    out[1] = geometryLength(port, kShapeAtomCy, SVGPort::kLengthVertical);
    out[2] = out[3] = geometryLength(port, kShapeAtomR, SVGPort::kLengthDiagonal);
}

void SVGDrawCircleElement::beginImport(SVGPort* port, const SVGPathType&)
{
    float g[4];
    geometry(port, g);
    port->beginCircleElement(this, g[0], g[1], g[2]);
}

/*
 * Builds the path of a rectangle from its animated x, y, width, height and corner radii, and
 * answers its box, its import call and whether it renders. These answers start from geometry,
 * which resolves the four lengths for the given port at each call, so nothing is cached here.
 * fillPath then picks one of two fixed operation tables and writes the matching coordinates.
 */
#include "SVGDrawRectElement.h"

#include <algorithm>

#include "SVGLength.h"

// One move and three lines take a point each, so this table goes with 8 floats; close-path and end
// take none.
PathOp SVGDrawRectElement::nonRoundedPathOps[6] = {kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo,
                                                   kPathOpLineTo, kPathOpClosePath, kPathOpEnd};
// One move and four lines take 2 floats each and four curves take 6 each: 10 + 24 = 34. The
// coordinate list in fillPath must keep this order.
PathOp SVGDrawRectElement::roundedPathOps[11] = {
    kPathOpMoveTo, kPathOpLineTo, kPathOpCurveTo, kPathOpLineTo,    kPathOpCurveTo, kPathOpLineTo,
    kPathOpCurveTo, kPathOpLineTo, kPathOpCurveTo, kPathOpClosePath, kPathOpEnd};

namespace {

// A quarter circle's control points lie this far along the tangents.
const float kArcFactor = 0.55228478f;

} // namespace

SVGDrawRectElement::SVGDrawRectElement(const SVGElementArguments& arguments)
    : SVGDrawShapeElement(arguments, 0x89)
{
}

const SVGLength* SVGDrawRectElement::getRX() const
{
    return static_cast<const SVGLength*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kShapeAtomRx, false));
}

const SVGLength* SVGDrawRectElement::getRY() const
{
    return static_cast<const SVGLength*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kShapeAtomRy, false));
}

SVGRectangle SVGDrawRectElement::geometry(SVGPort* port) const
{
    return SVGRectangle{geometryLength(port, kShapeAtomX, SVGPort::kLengthHorizontal),
                        geometryLength(port, kShapeAtomY, SVGPort::kLengthVertical),
                        geometryLength(port, kShapeAtomWidth, SVGPort::kLengthHorizontal),
                        geometryLength(port, kShapeAtomHeight, SVGPort::kLengthVertical)};
}

void SVGDrawRectElement::fillPath(SVGPort* port, SVGPathType& path) const
{
    const SVGRectangle r = geometry(port);
    const CParentLink* link = SVGPort::cssPropertyInheritParentLinkOf(port);
    const SVGLength* rxLength = getRX();
    const SVGLength* ryLength = getRY();
    // A missing value counts as 0 here, and may still be replaced by the other radius below.
    float rx = rxLength ? convertSVGLength(port, link, *rxLength, SVGPort::kLengthHorizontal) : 0;
    float ry = ryLength ? convertSVGLength(port, link, *ryLength, SVGPort::kLengthVertical) : 0;
    // One radius given stands for both.
    if (!rxLength || rxLength->isDefault)
        rx = ry;
    else if (!ryLength || ryLength->isDefault)
        ry = rx;
    const float right = r.x + r.width;
    const float bottom = r.y + r.height;

    // Written as negated comparisons so that zero, negative and NaN radii all give square corners.
    // One such radius is enough.
    if (!(rx > 0) || !(ry > 0)) {
        // The length 8 must match the table, and coordinates are written only once this call has
        // succeeded.
        if (!path.setStaticOps(nonRoundedPathOps, 6, 8))
            return;
        const float corners[8] = {r.x, r.y, right, r.y, right, bottom, r.x, bottom};
        std::copy(corners, corners + 8, path.getMutableData());
        return;
    }
    // Clamping comes after one radius has been copied to the other, so each is held to its own
    // side: rx 80 alone on a 100 by 400 rectangle gives rx 50 and ry 80.
    if (rx >= r.width / 2)
        rx = r.width / 2;
    if (ry >= r.height / 2)
        ry = r.height / 2;
    if (!path.setStaticOps(roundedPathOps, 11, 34))
        return;
    // With rx 10, kx is about 5.52, which puts the control point about 4.48 short of the corner.
    const float kx = kArcFactor * rx;
    const float ky = kArcFactor * ry;
    // Runs from the left end of the top edge through the right, bottom and left edges. Each curve
    // ends where the next line starts, and the last one returns to the first point.
    const float floats[34] = {
        r.x + rx, r.y, right - rx, r.y,
        right - rx + kx, r.y, right, r.y + ry - ky, right, r.y + ry, right, bottom - ry,
        right, bottom - ry + ky, right - rx + kx, bottom, right - rx, bottom, r.x + rx, bottom,
        r.x + rx - kx, bottom, r.x, bottom - ry + ky, r.x, bottom - ry, r.x, r.y + ry,
        r.x, r.y + ry - ky, r.x + rx - kx, r.y, r.x + rx, r.y};
    std::copy(floats, floats + 34, path.getMutableData());
}

bool SVGDrawRectElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                   ValuesBlockSelector) const
{
    // Rounding cuts corners off but the sides still touch the box, so the radii do not matter.
    box = geometry(port);
    return true;
}

void SVGDrawRectElement::beginImport(SVGPort* port, const SVGPathType&)
{
    const SVGRectangle r = geometry(port);
    // The radii are not among the arguments, but the element passed along offers them through
    // getRX and getRY.
    port->beginRectElement(this, r.x, r.y, r.width, r.height);
}

bool SVGDrawRectElement::isRenderingDisabled(SVGPort* port) const
{
    const SVGRectangle r = geometry(port);
    // One side that is zero, negative or NaN is enough to disable rendering.
    return !(r.width > 0) || !(r.height > 0);
}

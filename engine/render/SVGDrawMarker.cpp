/*
 * Places start, mid and end markers on the vertices of a shape's path, either drawing them or
 * laying them out. DrawMarkers and doMarkerLayout each fill a walk record, and InitMarkersAndWalk
 * adds the shape's three marker references. ProcessMarkersLoop then steps through operations and
 * floats together, finds each vertex's neighbouring points and hands the placement to
 * ProcessOneMarker. That sets up the marker's coordinate system and places its content. The walk
 * record travels through the loop as an untyped pointer, so the sink and its argument must match.
 */
#include "SVGDrawMarker.h"

#include <cmath>

#include "CParentLink.h"
#include "ChangedAreas.h"
#include "DrawUtils.h"
#include "ElementLayoutRecord.h"
#include "ReentryMark.h"
#include "SVGBasePathElementImpl.h"
#include "SVGDescentGuard.h"
#include "SVGDrawDocument.h"
#include "SVGDrawMarkerElement.h"
#include "SVGLength.h"
#include "SVGPathType.h"

namespace {

const double kTwoPi = 6.283185307179586;

// The values index the `references` array of the walk.
enum Which { kStart = 0, kMid = 1, kEnd = 2 };

// The floats of one subpath: from its move-to's point up to (not
// including) `end`; `hasClose` when a close-path ends it, `closed` when
// that close-path is followed by a move-to or the end.
struct Subpath {
    int start = 0;
    int end = 0;
    bool hasClose = false;
    bool closed = false;
};

bool isSkipped(PathOp op)
{
    return op == kPathOpSkip || op == kPathOpUnused;
}

// Looks past skipped operations. Must not be called on the end operation itself, since it reads
// the one after `index`.
int nextOperator(const PathOp* ops, int index)
{
    int next = index + 1;
    while (ops[next] != kPathOpEnd && isSkipped(ops[next]))
        ++next;
    return next;
}

// Scans ahead to the next move-to, because the first vertex already needs to know whether a
// close-path follows and where the last point lies. A move-to at float 0, two line-tos and a
// close-path give start 0, end 6, with both flags set.
Subpath BeginNewPath(const PathOp* ops, int moveTo, int firstFloat)
{
    Subpath subpath;
    subpath.start = firstFloat;
    subpath.end = firstFloat + 2;
    for (int i = moveTo + 1; ops[i] != kPathOpEnd && ops[i] != kPathOpMoveTo; ++i) {
        switch (ops[i]) {
        case kPathOpLineTo:
            subpath.end += 2;
            break;
        case kPathOpCurveTo:
        case kPathOpArcCurveTo:
            subpath.end += 6;
            break;
        case kPathOpClosePath: {
            subpath.hasClose = true;
            const PathOp after = ops[nextOperator(ops, i)];
            // A close-path followed directly by another segment leaves `closed` false, though
            // `hasClose` is set.
            subpath.closed = after == kPathOpMoveTo || after == kPathOpEnd;
            break;
        }
        default:
            break;
        }
    }
    return subpath;
}

// Finds the direction points of the vertex at `position` (for a
// close-path, the float index where its points would be).
void ComputePoints(const float* data, const Subpath& subpath, int position, bool isMoveTo,
                   bool isClose, SVGDrawMarker::Vertex& vertex)
{
    // Points equal to the vertex give no direction, so the scans pass over them. Control points
    // count as points, which makes a curve's neighbouring control point supply its tangent.
    const auto differs = [&](int index) {
        return data[index] != vertex.x || data[index + 1] != vertex.y;
    };
    const auto outgoing = [&](int index) {
        vertex.hasOutgoing = true;
        vertex.outX = data[index];
        vertex.outY = data[index + 1];
    };
    const auto incoming = [&](int index) {
        vertex.hasIncoming = true;
        vertex.inX = data[index];
        vertex.inY = data[index + 1];
    };
    vertex.hasIncoming = vertex.hasOutgoing = false;

    // Forward: the points after the vertex; after the last, the close-path
    // goes back to the first point; the close-path of a closed subpath
    // turns to the subpath's first segment.
    if (isClose) {
        // The vertex here is the subpath's first point, so the scan starts at the point after it.
        if (subpath.closed) {
            for (int i = subpath.start + 2; i + 1 < subpath.end && !vertex.hasOutgoing; i += 2) {
                if (differs(i))
                    outgoing(i);
            }
        }
    } else {
        for (int i = position + 2; i + 1 < subpath.end && !vertex.hasOutgoing; i += 2) {
            if (differs(i))
                outgoing(i);
        }
        if (!vertex.hasOutgoing && subpath.hasClose && differs(subpath.start))
            outgoing(subpath.start);
    }

    // Backward: the points before the vertex; the move-to of a subpath
    // with a close-path comes from the subpath's last point.
    for (int i = position - 2; i >= subpath.start && !vertex.hasIncoming; i -= 2) {
        if (differs(i))
            incoming(i);
    }
    if (isMoveTo && subpath.hasClose) {
        // For the triangle (0, 0), (10, 0), (10, 10) with a close-path, the move-to takes (10, 10)
        // as its incoming point.
        for (int i = subpath.end - 2; i > subpath.start && !vertex.hasIncoming; i -= 2) {
            if (differs(i))
                incoming(i);
        }
    }
}

// An angle in [0, 2 pi) of a unit vector.
double angleOf(double x, double y)
{
    double angle = 0;
    // Rounding can push a unit vector's x slightly past 1 or -1, where acos would return NaN.
    if (x >= 1)
        angle = 0;
    else if (x <= -1)
        angle = kTwoPi / 2;
    else
        angle = std::acos(x);
    // acos only covers the upper half turn; a negative y is mirrored into the other half.
    return y < 0 ? kTwoPi - angle : angle;
}

// The state of one walk placing markers.
struct CMarkerLoopControl {
    // Both callers initialise this by position, so the order of the fields matters.
    SVGBasePathElementImpl* shape;
    SVGPort* port;
    ValuesBlockSelector block;
    const XPString* references[3];
    bool layout;        // laying out rather than drawing
    bool boundsWanted;  // drawing: unite the markers' layouts
    ChangedAreas* areas;
    SVGLayout* united;
};

SVGDrawMarkerElement* markerFor(const XPString* reference, SVGBasePathElementImpl* shape)
{
    if (!reference || reference->empty())
        return nullptr;
    auto* marker = dynamic_cast<SVGDrawMarkerElement*>(shape->getElementByURL(*reference));
    // Also turns down a reference to some other kind of element, and a marker that contains the
    // shape, which would otherwise draw itself within itself.
    if (!marker || shape->isDescendedFrom(marker))
        return nullptr;
    return marker;
}

// The marker's content drawn or laid out in the coordinate system set up.
void placeContent(CMarkerLoopControl& walk, SVGDrawMarkerElement* marker)
{
    SVGPort* port = walk.port;
    port->beginMarker();
    if (walk.layout) {
        // `united` must not be null here; doMarkerLayout supplies a local one when its caller
        // gives none.
        marker->doMarkerLayout(port, walk.areas, walk.block, true);
        walk.united->unionWith(ElementLayoutRecord(*marker, port).layout());
    } else {
        if (walk.boundsWanted)
            port->beginMarkerLayoutWhileDraw();
        marker->drawMarker(port, walk.block);
        if (walk.boundsWanted) {
            walk.united->unionWith(ElementLayoutRecord(*marker, port).layout());
            port->endMarkerLayoutWhileDraw();
        }
    }
    port->endMarker();
}

void ProcessOneMarker(const SVGDrawMarker::Placement& placement, void* argument)
{
    CMarkerLoopControl& walk = *static_cast<CMarkerLoopControl*>(argument);
    SVGDrawMarkerElement* marker = markerFor(walk.references[placement.which], walk.shape);
    if (!marker)
        return;
    // A marker reached again inside its own content, nested too deep or
    // past the walk's budget of referenced content is not drawn.
    const ReentryMark mark(marker->busyMark());
    const SVGDescentGuard guard;
    // The tests stop at the first refusal, so a marker turned down by the mark or the guard takes
    // nothing from the budget.
    if (!mark.taken() || !guard.allowed()
        || !SVGDrawDocument::takeExpansion(*marker, SVGDrawDocument::kReferencedContent))
        return;
    SVGPort* port = walk.port;
    SVGBasePathElementImpl* shape = walk.shape;
    // Both links are kept for putting back at the end. The stroke width is also resolved against
    // the shape's own link, before the links are changed.
    const CParentLink* cssLink = port->getCSSPropertyInheritParentLink();
    const CParentLink* drawTreeLink = port->getDrawTreeParentLink();
    const SVGLength* strokeWidth = shape->getStrokeWidth(cssLink);
    const float scale = strokeWidth ? shape->convertSVGLength(port, cssLink, *strokeWidth,
                                                              SVGPort::kLengthDiagonal)
                                    : 1.0f;

    // From here to GRestore there is no early return; one added in between would have to restore
    // the links and the graphics state.
    port->GSave();
    // The marker's content inherits from the marker's own ancestors.
    const CParentLink shapeLink{shape, port, drawTreeLink};
    port->setParentLinks(&shapeLink, nullptr);
    const SVGDrawMarker::Vertex& vertex = placement.vertex;
    // The order of the transforms matters: the origin moves to the vertex, then comes rotation,
    // then stroke scaling, and the reference offset is applied inside all of them.
    port->Translate(vertex.x, vertex.y);

    const CRotateAngle orient = marker->getOrient();
    if (orient.kind == CRotateAngle::kAngle) {
        port->Rotate(orient.angle);
    } else {
        float cosine = 1;
        float sine = 0;
        // When the vertex has no direction at all, the marker stays unrotated.
        if (SVGDrawMarker::autoOrientation(vertex, cosine, sine)) {
            const SVGMatrix rotation{cosine, sine, -sine, cosine, 0, 0};
            port->Concat(&rotation);
        }
    }
    if (marker->getMarkerUnits() == SVGDrawMarkerElement::kStrokeWidth)
        port->Scale(scale, scale);

    const float width =
        marker->convertSVGLength(port, nullptr, marker->getMarkerWidth(), SVGPort::kLengthDiagonal);
    const float height = marker->convertSVGLength(port, nullptr, marker->getMarkerHeight(),
                                                  SVGPort::kLengthDiagonal);
    int32_t align = 5;
    int32_t meet = 0;
    marker->getPreserveAspectRatio(align, meet);
    SVGMatrix viewBox = SVGMatrix::identity;
    DrawUtils::computeAlignAndMeetTransform(viewBox, SVGRectangle{0, 0, width, height},
                                            marker->getViewBox(), 1.0f, align, meet);
    _SVGFloatPoint reference = {
        marker->convertSVGLength(port, nullptr, marker->getRefX(), SVGPort::kLengthHorizontal),
        marker->convertSVGLength(port, nullptr, marker->getRefY(), SVGPort::kLengthVertical)};
    // The reference point is given in view box coordinates, so it goes through the same mapping as
    // the content. With a 10 by 10 marker, a 20 by 20 view box at the origin and reference (10,
    // 10), it becomes (5, 5), and the shift by (-5, -5) puts it on the vertex.
    viewBox.applyToPoint(reference);
    port->Translate(-reference.x, -reference.y);
    // Clipped before the view box is concatenated, since the rectangle is measured in the marker's
    // width and height.
    if (marker->getOverflow(nullptr) == kSVGOverflowHidden) {
        port->NewPath();
        port->MoveTo(0, 0);
        port->LineTo(width, 0);
        port->LineTo(width, height);
        port->LineTo(0, height);
        port->ClosePath();
        port->Clip();
    }
    port->Concat(&viewBox);
    placeContent(walk, marker);
    // The port was given the address of the local shapeLink, so the old links must be back before
    // this function returns.
    port->setParentLinks(drawTreeLink, cssLink);
    port->GRestore();
}

void InitMarkersAndWalk(CMarkerLoopControl& walk, const SVGPathType& path)
{
    const CParentLink* link = walk.port->getCSSPropertyInheritParentLink();
    walk.references[kStart] = walk.shape->getMarkerStart(link);
    walk.references[kMid] = walk.shape->getMarkerMid(link);
    walk.references[kEnd] = walk.shape->getMarkerEnd(link);
    // With no reference set, the path is not walked.
    bool any = false;
    for (const XPString* reference : walk.references)
        any = any || (reference && !reference->empty());
    if (any)
        SVGDrawMarker::ProcessMarkersLoop(path, &ProcessOneMarker, &walk);
}

} // namespace

void SVGDrawMarker::ProcessMarkersLoop(const SVGPathType& path, PlacementSink sink,
                                       void* argument)
{
    const PathOp* ops = path.getOps();
    const float* data = path.getData();
    const int count = int(path.getDataCount());
    if (!ops || !data)
        return;
    Subpath subpath;
    // Index of the first float not yet consumed. It must advance by exactly what each operation
    // owns: 2, 6, or none for a close-path.
    int position = 0;
    bool firstSeen = false;
    // `at` is the vertex itself and `scanPosition` where the search for neighbours starts. They
    // differ only for a close-path, whose vertex is the subpath's first point while the search
    // runs back from behind its last one.
    const auto place = [&](int which, int at, int scanPosition, bool isMoveTo, bool isClose) {
        if (at + 1 >= count)
            return;
        Placement placement;
        placement.which = which;
        placement.vertex.x = data[at];
        placement.vertex.y = data[at + 1];
        ComputePoints(data, subpath, scanPosition, isMoveTo, isClose, placement.vertex);
        sink(placement, argument);
    };
    for (int i = 0; ops[i] != kPathOpEnd; ++i) {
        // Skipped operations at the tail don't keep the last real one from getting the end marker.
        const bool last = ops[nextOperator(ops, i)] == kPathOpEnd;
        switch (ops[i]) {
        case kPathOpMoveTo:
            subpath = BeginNewPath(ops, i, position);
            // Limits the subpath to the floats present, rounded down to whole points: a count of 7
            // gives 6.
            if (subpath.end > count)
                subpath.end = count - count % 2;
            // Only the path's first move-to gets the start marker; those of later subpaths get a
            // mid one. A path that is a single move-to gets both start and end at the same point.
            if (!last) {
                place(firstSeen ? kMid : kStart, position, position, true, false);
            } else {
                if (!firstSeen)
                    place(kStart, position, position, true, false);
                place(kEnd, position, position, true, false);
            }
            firstSeen = true;
            position += 2;
            break;
        case kPathOpLineTo:
            place(last ? kEnd : kMid, position, position, false, false);
            position += 2;
            break;
        case kPathOpCurveTo:
        case kPathOpArcCurveTo:
            // The end point is the last of the curve's three points, hence the offset of 4.
            place(last ? kEnd : kMid, position + 4, position + 4, false, false);
            position += 6;
            break;
        case kPathOpClosePath:
            // Closing adds a second vertex on the first point, so a path of one closed subpath
            // carries both its start and its end marker there.
            place(last ? kEnd : kMid, subpath.start, position, false, true);
            break;
        default:
            break;
        }
    }
}

namespace {

// The direction (dx, dy) scaled to length 1; false for a zero-length one.
bool unitDirection(double dx, double dy, double& x, double& y)
{
    const double length = std::hypot(dx, dy);
    // The negated test refuses a NaN length as well, and x and y are left untouched.
    if (!(length > 0))
        return false;
    x = dx / length;
    y = dy / length;
    return true;
}

} // namespace

// Gives the direction as cosine and sine: the bisector of the incoming and outgoing directions, or
// the only one there is. On false the outputs are unchanged.
bool SVGDrawMarker::autoOrientation(const Vertex& vertex, float& cosine, float& sine)
{
    double inX = 0;
    double inY = 0;
    double outX = 0;
    double outY = 0;
    bool hasIn = false;
    bool hasOut = false;
    if (vertex.hasIncoming)
        hasIn = unitDirection(double(vertex.x) - vertex.inX, double(vertex.y) - vertex.inY, inX, inY);
    if (vertex.hasOutgoing)
        hasOut =
            unitDirection(double(vertex.outX) - vertex.x, double(vertex.outY) - vertex.y, outX, outY);
    if (!hasIn && !hasOut)
        return false;
    if (hasIn != hasOut) {
        cosine = float(hasIn ? inX : outX);
        sine = float(hasIn ? inY : outY);
        return true;
    }
    const double incoming = angleOf(inX, inY);
    double difference = angleOf(outX, outY) - incoming;
    // Takes the shorter way round. Incoming at 350 degrees and outgoing at 10 differ by -340,
    // which becomes 20, so the bisector is 360, pointing along x, and not 180.
    if (difference > kTwoPi / 2)
        difference -= kTwoPi;
    else if (difference < -kTwoPi / 2)
        difference += kTwoPi;
    const double bisector = incoming + difference / 2;
    cosine = float(std::cos(bisector));
    sine = float(std::sin(bisector));
    return true;
}

void SVGDrawMarker::DrawMarkers(SVGBasePathElementImpl* shape, SVGPathType& path, SVGPort* port,
                                ValuesBlockSelector block, bool boundsWanted, SVGLayout* layout)
{
    // Bounds are gathered only if there is a layout to unite them into, since placeContent
    // dereferences it.
    CMarkerLoopControl walk{shape, port, block, {}, false, boundsWanted && layout, nullptr, layout};
    InitMarkersAndWalk(walk, path);
}

void SVGDrawMarker::doMarkerLayout(SVGBasePathElementImpl* shape, SVGPort* port,
                                   SVGPathType& path, ChangedAreas* areas,
                                   ValuesBlockSelector block, SVGLayout* layout)
{
    // Receives the union when the caller wants no layout back.
    SVGLayout ignored = SVGLayout::tightEmptyLayout;
    CMarkerLoopControl walk{shape, port, block, {}, true, false, areas, layout ? layout : &ignored};
    InitMarkersAndWalk(walk, path);
    if (areas)
        areas->ignoreNextArea(false);
}

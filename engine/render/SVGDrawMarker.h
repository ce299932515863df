// The markers of path, line, polyline and polygon: a walk over the shape's
// path that places marker-start, marker-mid and marker-end at its
// vertices, each turned to the path's direction when its orient is auto,
// scaled by the stroke width when its units say so, and drawn or laid out
// in that coordinate system.
//
// A marker reached again while its own content is placed (a marker whose
// content uses the shape, or markers naming each other from their
// content) places nothing there; each marker placed counts one level of
// nesting.
#ifndef SVG_DRAW_MARKER_H
#define SVG_DRAW_MARKER_H

#include "ValuesBlockSelector.h"

class ChangedAreas;
class SVGBasePathElementImpl;
class SVGDrawMarkerElement;
class SVGLayout;
class SVGPathType;
class SVGPort;
class XPString;

class SVGDrawMarker {
public:
    virtual ~SVGDrawMarker() = default;

    // Draws the shape's markers; with `boundsWanted` their layouts are
    // united into `layout`.
    void DrawMarkers(SVGBasePathElementImpl* shape, SVGPathType& path, SVGPort* port,
                     ValuesBlockSelector block, bool boundsWanted, SVGLayout* layout);
    // Lays the shape's markers out and unites their layouts into `layout`.
    void doMarkerLayout(SVGBasePathElementImpl* shape, SVGPort* port, SVGPathType& path,
                        ChangedAreas* areas, ValuesBlockSelector block, SVGLayout* layout);

    // A vertex and the directions a marker placed there may turn to.
    struct Vertex {
        float x, y;
        bool hasIncoming, hasOutgoing;
        float inX, inY;   // the point the path comes from
        float outX, outY; // the point it goes to
    };
    // Where each marker of the path goes: the property (0 start, 1 mid,
    // 2 end) and the vertex with its direction points, in walk order.
    struct Placement {
        int which;
        Vertex vertex;
    };
    typedef void (*PlacementSink)(const Placement& placement, void* argument);
    static void ProcessMarkersLoop(const SVGPathType& path, PlacementSink sink, void* argument);
    // The rotation (cos, sin) a marker with orient auto takes at the vertex;
    // false when the vertex has no direction.
    static bool autoOrientation(const Vertex& vertex, float& cosine, float& sine);
};

#endif // SVG_DRAW_MARKER_H

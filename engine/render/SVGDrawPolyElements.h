// The polyline and polygon elements: the path their "points" attribute
// parses into (a polygon's closed).
#ifndef SVG_DRAW_POLY_ELEMENTS_H
#define SVG_DRAW_POLY_ELEMENTS_H

#include "SVGDrawMarker.h"
#include "SVGDrawShapeElement.h"

// What the two share: the path of "points" and its box.
class SVGDrawPolyElement : public SVGDrawShapeElement, public SVGDrawMarker {
public:
    // The class is itself a marker host through its SVGDrawMarker base, so the shape code gets
    // this same object and no separate one has to be owned or freed.
    SVGDrawMarker* markerHost() override { return this; }
    using SVGDrawShapeElement::SVGDrawShapeElement;

    const SVGPathType* getPathPtrOrNull() const override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;

protected:
    // Unlike the rect element, which fills a path in fillPath, these shapes hand out the parsed
    // "points" path through getPathPtrOrNull.
    bool buildsPath() const override { return false; }
    // The operations before the terminating end, or before the first
    // close-path when `toClose`.
    static unsigned long countOps(const SVGPathType& path, bool toClose);
};

class SVGDrawPolylineElement : public SVGDrawPolyElement {
public:
    explicit SVGDrawPolylineElement(const SVGElementArguments& arguments)
        : SVGDrawPolyElement(arguments, 0x489)
    {}
    SVGDrawPolylineElement(const SVGDrawPolylineElement& other) = default;

    int getClass() const override { return 70; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawPolylineElement(*this); }

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override
    {
        // The terminating end is not counted: a path of one move, two lines and the end reports 3
        // operations. The data goes over as a plain pointer, so the count is what tells the port
        // where to stop.
        port->beginPolylineElement(this, countOps(path, false), path.getData());
    }
    bool canImport(SVGPort* port) override { return port->canDoPolylineElement(); }
    void endImport(SVGPort* port) override { port->endPolylineElement(); }
};

class SVGDrawPolygonElement : public SVGDrawPolyElement {
public:
    explicit SVGDrawPolygonElement(const SVGElementArguments& arguments)
        : SVGDrawPolyElement(arguments, 0x489)
    {}
    SVGDrawPolygonElement(const SVGDrawPolygonElement& other) = default;

    int getClass() const override { return 71; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawPolygonElement(*this); }

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override
    {
        // Counting stops at the close-path, so move, line, line, close and end report 3, the same
        // as an open polyline through those points. The closing edge is conveyed by calling the
        // polygon entry, not by an operation.
        port->beginPolygonElement(this, countOps(path, true), path.getData());
    }
    bool canImport(SVGPort* port) override { return port->canDoPolygonElement(); }
    void endImport(SVGPort* port) override { port->endPolygonElement(); }
};

#endif // SVG_DRAW_POLY_ELEMENTS_H

// The ellipse and circle elements: four cubic quarter arcs from the top
// point round and back to it (no close-path).
#ifndef SVG_DRAW_ELLIPSE_ELEMENT_H
#define SVG_DRAW_ELLIPSE_ELEMENT_H

#include "SVGDrawShapeElement.h"

// What the two share: the path, the box and the zero radius, from the
// centre and the two radii.
class SVGDrawRoundElement : public SVGDrawShapeElement {
public:
    // `ops` are the class's own operations of the outline.
    SVGDrawRoundElement(const SVGElementArguments& arguments, PathOp* ops)
        : SVGDrawShapeElement(arguments, 0x89), m_ops(ops)
    {}
    SVGDrawRoundElement(const SVGDrawRoundElement& other) = default;

    void fillPath(SVGPort* port, SVGPathType& path) const override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;

protected:
    bool isRenderingDisabled(SVGPort* port) const override;
    // cx, cy, rx and ry in user units.
    virtual void geometry(SVGPort* port, float out[4]) const = 0;

private:
    PathOp* m_ops;
};

class SVGDrawEllipseElement : public SVGDrawRoundElement {
public:
    static PathOp pathOps[6];

    explicit SVGDrawEllipseElement(const SVGElementArguments& arguments)
        : SVGDrawRoundElement(arguments, pathOps)
    {}
    SVGDrawEllipseElement(const SVGDrawEllipseElement& other) = default;

    int getClass() const override { return 68; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawEllipseElement(*this); }

    // Writes the 26 floats of the ellipse into the path's float array.
    static void initPathData(const SVGPathType& path, float cx, float cy, float rx, float ry);

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override;
    bool canImport(SVGPort* port) override { return port->canDoEllipseElement(); }
    void endImport(SVGPort* port) override { port->endEllipseElement(); }
    void geometry(SVGPort* port, float out[4]) const override;
};

class SVGDrawCircleElement : public SVGDrawRoundElement {
public:
    static PathOp pathOps[6];

    explicit SVGDrawCircleElement(const SVGElementArguments& arguments)
        : SVGDrawRoundElement(arguments, pathOps)
    {}
    SVGDrawCircleElement(const SVGDrawCircleElement& other) = default;

    int getClass() const override { return 67; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawCircleElement(*this); }

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override;
    bool canImport(SVGPort* port) override { return port->canDoCircleElement(); }
    void endImport(SVGPort* port) override { port->endCircleElement(); }
    // r for both radii.
    void geometry(SVGPort* port, float out[4]) const override;
};

#endif // SVG_DRAW_ELLIPSE_ELEMENT_H

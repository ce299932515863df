// The line element: a move-to and a line-to from (x1, y1) to (x2, y2).
#ifndef SVG_DRAW_LINE_ELEMENT_H
#define SVG_DRAW_LINE_ELEMENT_H

#include "SVGDrawMarker.h"
#include "SVGDrawShapeElement.h"

class SVGDrawLineElement : public SVGDrawShapeElement, public SVGDrawMarker {
public:
    SVGDrawMarker* markerHost() override { return this; }
    static PathOp pathOps[3];

    explicit SVGDrawLineElement(const SVGElementArguments& arguments);
    SVGDrawLineElement(const SVGDrawLineElement& other) = default;

    int getClass() const override { return 69; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawLineElement(*this); }
    void fillPath(SVGPort* port, SVGPathType& path) const override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override;
    bool canImport(SVGPort* port) override { return port->canDoLineElement(); }
    void endImport(SVGPort* port) override { port->endLineElement(); }

private:
    // x1, y1, x2 and y2 in user units.
    void geometry(SVGPort* port, float out[4]) const;
};

#endif // SVG_DRAW_LINE_ELEMENT_H

// The rect element: a rectangle path built from x, y, width and height,
// with corners rounded by rx and ry.
#ifndef SVG_DRAW_RECT_ELEMENT_H
#define SVG_DRAW_RECT_ELEMENT_H

#include "SVGDrawShapeElement.h"

struct SVGLength;

class SVGDrawRectElement : public SVGDrawShapeElement {
public:
    static PathOp nonRoundedPathOps[6];
    static PathOp roundedPathOps[11];

    explicit SVGDrawRectElement(const SVGElementArguments& arguments);
    SVGDrawRectElement(const SVGDrawRectElement& other) = default;

    int getClass() const override { return 66; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawRectElement(*this); }
    void fillPath(SVGPort* port, SVGPathType& path) const override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;

    // The stored corner lengths (animated block).
    const SVGLength* getRX() const;
    const SVGLength* getRY() const;

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override;
    bool canImport(SVGPort* port) override { return port->canDoRectElement(); }
    void endImport(SVGPort* port) override { port->endRectElement(); }
    bool isRenderingDisabled(SVGPort* port) const override;

private:
    // x, y, width and height in user units.
    SVGRectangle geometry(SVGPort* port) const;
};

#endif // SVG_DRAW_RECT_ELEMENT_H

// The symbol element: drawn only where a use element instantiates it, in
// a viewport of its own sized by the use element (100% where it gives no
// size); in place, as the child of its own parent, it draws, lays out and
// hit-tests nothing.
#ifndef SVG_DRAW_SYMBOL_ELEMENT_H
#define SVG_DRAW_SYMBOL_ELEMENT_H

#include "SVGDrawViewportElement.h"
#include "SVGRectangle.h"

class SVGDrawSymbolElement : public SVGDrawViewportElement {
public:
    explicit SVGDrawSymbolElement(const SVGElementArguments& arguments);
    SVGDrawSymbolElement(const SVGDrawSymbolElement& other) = default;

    int getClass() const override { return 58; }
    XPNode* cloneNodeShallow() const override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    const SVGMatrix* getTransform() const override { return nullptr; }
    void setElementChanged(bool changed, bool notifyParent) override;

    const SVGRectangle& getViewBox() const;
    int32_t getPreserveAspectRatioAlign() const;
    int32_t getPreserveAspectRatioMeet() const;

    // Sized by the use element that draws it (100% where it gives no
    // size).
    void computeViewPortMatrixAndRect(SVGPort* port, SVGMatrix* matrix,
                                      SVGRectangle* rect) const override;

private:
    // Reached by its parent's own walk rather than through a use element.
    bool isInPlace(const SVGPort* port) const;
};

#endif // SVG_DRAW_SYMBOL_ELEMENT_H

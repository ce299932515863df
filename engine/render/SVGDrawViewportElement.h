// A container that establishes a viewport of its own (svg, and symbol
// where a use element instantiates it): its drawing, layout, hit tests,
// layout shortcut and box happen inside the viewport, entered on the port
// before and left after.
#ifndef SVG_DRAW_VIEWPORT_ELEMENT_H
#define SVG_DRAW_VIEWPORT_ELEMENT_H

#include "SVGDrawContainerElement.h"

class SVGDrawViewportElement : public SVGDrawContainerElement {
public:
    using SVGDrawContainerElement::SVGDrawContainerElement;

    // The viewport rectangle and the viewBox transform (either may be
    // null).
    virtual void computeViewPortMatrixAndRect(SVGPort* port, SVGMatrix* matrix,
                                              SVGRectangle* rect) const = 0;
    // Enters the viewport on the port; `clip` clips to it by "overflow"
    // and "clip" where the element is clipped at all. The transform goes
    // to `matrix` when given.
    void startViewport(SVGPort* port, bool clip, SVGMatrix* matrix) const;
    void endViewport(SVGPort* port) const;
    void moveUpTheTree(SVGPort* port) const override;
    void moveDownTheTree(SVGPort* port) const override;

protected:
    // Whether the viewport clips its content when asked to.
    virtual bool clipsToViewport() const { return true; }
    // The rectangle the port's viewport records, from the computed one.
    virtual void adjustViewportForPort(SVGRectangle&) const {}

    // The container operations inside the viewport, each between GSave
    // and GRestore.
    void drawInViewport(SVGPort* port, ValuesBlockSelector block, bool isImport);
    SVGLayout layOutInViewport(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                               bool forced, SVGLayoutStatusValue status);
    bool hitTestInViewport(SVGPort* port, short x, short y, HitDetails* details);
    // The container's layout shortcut inside the viewport (without saving
    // the graphics state when `saveState` is false).
    void transformLayoutInViewport(SVGPort& port, const SVGMatrix& matrix, bool saveState);
    // The children's box in the coordinates outside the viewport.
    bool boxInViewport(SVGPort* port, SVGRectangle& box, ValuesBlockSelector block) const;
};

#endif // SVG_DRAW_VIEWPORT_ELEMENT_H

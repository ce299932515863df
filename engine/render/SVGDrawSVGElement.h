// The svg element: the root of every document and any nested svg. It
// establishes a viewport (its x, y, width and height, or the host's view
// for the document element) mapped to user space by viewBox and
// preserveAspectRatio, clipped by "overflow" and "clip" when nested, and
// draws, lays out and hit-tests its children inside it. It also answers
// the drawing document's zoom-and-pan and viewport questions and carries
// the animation controls of the DOM's svg element.
//
// Not here yet: the element-local timelines and "pause" (they need the
// animation clock's timelines), the live currentTranslate point and the
// factory methods, and the registration of the script members with the
// object model (they are plain methods until then).
#ifndef SVG_DRAW_SVG_ELEMENT_H
#define SVG_DRAW_SVG_ELEMENT_H

#include "SVGDrawViewportElement.h"
#include "SVGLength.h"
#include "SVGRectangle.h"

class SVGDrawSVGElement : public SVGDrawViewportElement {
public:
    explicit SVGDrawSVGElement(const SVGElementArguments& arguments);
    SVGDrawSVGElement(const SVGDrawSVGElement& other) = default;

    int getClass() const override { return 53; }
    XPNode* cloneNodeShallow() const override;
    int getSVGElementType() const override { return 2; }
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    // An svg element has no transform of its own.
    const SVGMatrix* getTransform(ValuesBlockSelector) const override { return nullptr; }
    const SVGMatrix* getTransform() const override { return nullptr; }
    void setTransform(const SVGMatrix*, ValuesBlockSelector) override {}
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;

    // Its parent node is its owner document.
    bool isDocumentElement() const;
    const SVGRectangle& getViewBox() const;
    int32_t getPreserveAspectRatioAlign() const;
    int32_t getPreserveAspectRatioMeet() const;
    SVGLength getX() const;
    SVGLength getY() const;
    SVGLength getWidth() const;
    SVGLength getHeight() const;
    // Whether the user may zoom and pan the document.
    bool getAllowZoomAndPan() const;

    // The document element's view, else the element's lengths; sized by
    // the use element that draws it, or by the embedding host.
    void computeViewPortMatrixAndRect(SVGPort* port, SVGMatrix* matrix,
                                      SVGRectangle* rect) const override;
    // The viewport rectangle the drawing document asks for.
    void getViewportRectangle(const CParentLink* link, SVGRectangle* rect, bool honourOverflow,
                              float scale) const;
    // Lengths relative to the host's view and default font.
    float convertSVGLength(const CParentLink* link, const SVGLength& length,
                           SVGPort::LengthType type) const;
    float getFloatFontSize(const CParentLink* link) const;

    // The viewport from four lengths, a viewBox and its fit, shared with
    // the symbol element: the document element takes the host's view
    // instead of x, y, width and height (its own lengths without a host).
    static void computeViewportFromLengths(SVGPort* port, const SVGElementImpl& element,
                                           const SVGLength& x, const SVGLength& y,
                                           const SVGLength& width, const SVGLength& height,
                                           const SVGRectangle& viewBox, int32_t align,
                                           int32_t meet, bool documentElement,
                                           SVGMatrix* matrix, SVGRectangle* rect);

    // The script members. Those that control animation throw the object
    // model's invalid-state error (code 11) on an element that is not the
    // document element.
    float getCurrentScale() const;
    void setCurrentScale(float scale);
    void pauseAnimations();
    void unpauseAnimations();
    bool animationsPaused() const;
    float getCurrentTime();
    // Seeks to t seconds when 0 <= t < 1073741.875; anything else is
    // ignored.
    void setCurrentTime(float t);
    void deselectAll();

protected:
    // The document element is never clipped by "overflow"; its viewport is
    // recorded at the host's scale.
    bool clipsToViewport() const override { return !isDocumentElement(); }
    void adjustViewportForPort(SVGRectangle& rect) const override;

private:
    // Throws unless this is the document element of a drawing document.
    void requireDocumentElement() const;
};

#endif // SVG_DRAW_SVG_ELEMENT_H

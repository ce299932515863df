// The marker element: content drawn at the vertices of paths that name it
// (SVGDrawMarker), never in place.
#ifndef SVG_DRAW_MARKER_ELEMENT_H
#define SVG_DRAW_MARKER_ELEMENT_H

#include "CGeometryTraitContainers.h"
#include "SVGDrawContainerElement.h"
#include "SVGRectangle.h"

class SVGDrawMarkerElement : public SVGDrawContainerElement {
public:
    enum Units : int32_t { kStrokeWidth = 0, kUserSpaceOnUse = 1 };

    explicit SVGDrawMarkerElement(const SVGElementArguments& arguments);
    // A copy is not being placed.
    SVGDrawMarkerElement(const SVGDrawMarkerElement& other);

    int getClass() const override { return 81; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawMarkerElement(*this); }
    // In place only an exporting port hears of the marker, without its
    // content; the cached state is kept clean.
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool transformLayout(SVGPort&, const SVGMatrix&) override { return false; }
    // A marker has no transform of its own.
    const SVGMatrix* getTransform(ValuesBlockSelector) const override { return nullptr; }
    const SVGMatrix* getTransform() const override { return nullptr; }
    void setElementChanged(bool changed, bool notifyParent) override;

    // Draws or lays out the content in the coordinate system the path's
    // walk set up; always tight.
    void drawMarker(SVGPort* port, ValuesBlockSelector block);
    SVGLayout doMarkerLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                             bool forced);

    // The stored values (animated block).
    const SVGRectangle& getViewBox() const;
    void getPreserveAspectRatio(int32_t& align, int32_t& meet) const;
    const SVGLength& getRefX() const;
    const SVGLength& getRefY() const;
    int32_t getMarkerUnits() const;
    const SVGLength& getMarkerWidth() const;
    const SVGLength& getMarkerHeight() const;
    CRotateAngle getOrient() const;

    // Taken while the marker's content is processed: a marker reached
    // again inside its own content is a cycle and places nothing.
    bool& busyMark() { return m_placing; }

private:
    bool m_placing = false;
};

#endif // SVG_DRAW_MARKER_ELEMENT_H

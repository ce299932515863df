// The pattern element: a paint server that draws its content (or the
// content of the pattern its "xlink:href" chain leads to) into a tile the
// port repeats over the painted area. It never draws in place.
#ifndef SVG_DRAW_PATTERN_ELEMENT_H
#define SVG_DRAW_PATTERN_ELEMENT_H

#include "SVGDrawContainerElement.h"
#include "SVGDrawPaintServer.h"
#include "SVGLength.h"
#include "SVGMatrix.h"
#include "SVGRectangle.h"

class SVGDrawPatternElement : public SVGDrawContainerElement, public SVGDrawPaintServer {
public:
    // Unit codes as stored; 0 is "not given".
    enum Units : int32_t { kUnitsUnspecified = 0, kUserSpaceOnUse = 1, kObjectBoundingBox = 2 };

    explicit SVGDrawPatternElement(const SVGElementArguments& arguments);
    // A copy is not drawing its tile.
    SVGDrawPatternElement(const SVGDrawPatternElement& other);

    int getClass() const override { return 87; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawPatternElement(*this); }
    bool isPaintServer() const override { return true; }
    // In place only an exporting port hears of the pattern.
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort*, short, short, HitDetails*) override { return false; }
    bool transformLayout(SVGPort&, const SVGMatrix&) override { return false; }
    void setElementChanged(bool changed, bool notifyParent) override;

    // Draws the tile and installs it as the port's paint for the painted
    // element's fill (or stroke). False when the pattern paints nothing:
    // no usable box or tile, a tile too large for the port ("out of
    // memory"), or the pattern reached again while its own tile is drawn.
    bool InstallPaintServer(const SVGElementImpl& painted, SVGPort* port, bool fill) override;

    // The values of the reference chain: each from the first pattern that
    // gives it, the content from the first that has element children.
    struct ChainValues {
        SVGDrawPatternElement* content = nullptr;
        SVGLength x, y, width, height;
        SVGMatrix transform = SVGMatrix::identity;
        int32_t units = kUnitsUnspecified;
        int32_t contentUnits = kUnitsUnspecified;
        SVGRectangle viewBox{0, 0, 0, 0};
        bool hasViewBox = false;
    };
    void getPatternInheritedValues(ChainValues& values) const;

    // The content matrix and tile for the painted element's box (used
    // when the units need it); false when the tile is empty.
    bool computeTile(SVGPort* port, const ChainValues& values, const SVGRectangle& box,
                     SVGMatrix& content, SVGRectangle& tile) const;

private:
    // Draws the content into the tile's port and installs the tile.
    bool drawTile(const SVGElementImpl& painted, SVGPort* port, bool fill,
                  const ChainValues& values, const SVGMatrix& content,
                  const SVGRectangle& tile);

    bool m_drawingTile = false;
};

#endif // SVG_DRAW_PATTERN_ELEMENT_H

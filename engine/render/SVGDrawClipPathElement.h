// The clipPath element: the union of its shape, text and use children
// clips whatever names it in "clip-path". It never draws in place.
#ifndef SVG_DRAW_CLIP_PATH_ELEMENT_H
#define SVG_DRAW_CLIP_PATH_ELEMENT_H

#include "Clippable.h"
#include "SVGDrawContainerElement.h"

class SVGDrawClipPathElement : public SVGDrawContainerElement, public Clippable {
public:
    explicit SVGDrawClipPathElement(const SVGElementArguments& arguments);
    // A copy is not busy clipping.
    SVGDrawClipPathElement(const SVGDrawClipPathElement& other);

    int getClass() const override { return 88; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawClipPathElement(*this); }
    void setElementChanged(bool changed, bool notifyParent) override;
    // A clip path occupies no area.
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    // Adds the union of the children to the port's clip; true when at
    // least one child clipped. Without one, or when the clip path is
    // reached again while it clips (a cycle), everything is clipped away.
    bool clip(SVGPort* port, ValuesBlockSelector block) override;
    // The union of the contributing children's boxes; true also when it
    // stays empty.
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    // A search does not enter a clip path.
    bool haveToSearchSubtree(XPNode**, UDirectory**) override { return false; }

    // The stored clipPathUnits code.
    int32_t getClipPathUnits() const;

    // A child that takes part: an element with the clipping role that may
    // stand in a clip path.
    static Clippable* contributingChild(XPNode* node);

private:
    // Clips each of several children alone and applies the union of their
    // clips; whether any clipped.
    bool clipUnion(SVGPort* port, ValuesBlockSelector block);

    bool m_clipping = false;
};

#endif // SVG_DRAW_CLIP_PATH_ELEMENT_H

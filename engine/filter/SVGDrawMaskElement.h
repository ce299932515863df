// The mask element. It holds the mask's region ("x", "y", "width",
// "height"), its units ("maskUnits", "maskContentUnits": 0
// userSpaceOnUse, 1 objectBoundingBox) and its content; the drawing
// layer's mask step sets up the mask port from them and asks the element
// to draw the content into it. It is never drawn in place: only an
// exporting port is handed the mask itself.
#ifndef SVG_DRAW_MASK_ELEMENT_H
#define SVG_DRAW_MASK_ELEMENT_H

#include "SVGElementClasses.h"
#include "SVGLength.h"
#include "SVGMaskElementBase.h"

class SVGDrawMaskElement : public SVGMaskElementBase {
public:
    enum Units { kUserSpaceOnUse = 0, kObjectBoundingBox = 1 };

    explicit SVGDrawMaskElement(const SVGElementArguments& arguments);
    SVGDrawMaskElement(const SVGDrawMaskElement& other) = default;

    XPNode* cloneNodeShallow() const override;
    // Only for exporting ports: hands them the mask and its content.
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    // The union of the children's boxes; the mask's own region plays no
    // part.
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    // Every change of the mask or its content redraws each user whole.
    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Draws the children, those in the port's clip, into the mask port.
    void mask(SVGPort* port, ValuesBlockSelector block) override;

    // Attribute values (their defaults when not given).
    Units getMaskUnits() const;
    Units getMaskContentUnits() const;
    SVGLength getMaskRegionX() const;
    SVGLength getMaskRegionY() const;
    SVGLength getMaskRegionWidth() const;
    SVGLength getMaskRegionHeight() const;
};

#endif // SVG_DRAW_MASK_ELEMENT_H

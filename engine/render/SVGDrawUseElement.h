// The use element: draws the element its "xlink:href" names in its own
// place, moved by x and y. The element is not copied: it is drawn, laid
// out, hit-tested and clipped once more inside the use element's own cache
// directory, with the use element as its parent for inheritance.
#ifndef SVG_DRAW_USE_ELEMENT_H
#define SVG_DRAW_USE_ELEMENT_H

#include "Clippable.h"
#include "SVGDrawUse.h"
#include "SVGElementClasses.h"

class SVGDrawUseElement : public SVGElementImpl, public SVGDrawUse, public Clippable {
public:
    explicit SVGDrawUseElement(const SVGElementArguments& arguments);
    SVGDrawUseElement(const SVGDrawUseElement& other) = default;

    int getClass() const override { return 59; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawUseElement(*this); }
    bool isUseElement() const override { return true; }

    void draw(SVGPort* port, ValuesBlockSelector block) override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    UDirectoryEntry* createUDirectoryEntry(UDirectory* directory) override;
    void moveUpTheTree(SVGPort* port) const override;
    void moveDownTheTree(SVGPort* port) const override;
    bool haveToSearchSubtree(XPNode** node, UDirectory** directory) override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Inside a clip path the target's clip, moved by x and y.
    bool clip(SVGPort* port, ValuesBlockSelector block) override;
    bool canBeClippedViaUseElement() const override { return false; }
    bool canBeClippedViaClipPathElement() const override { return true; }

    // The reference's text (empty when none).
    XPString getObjectRef() const;
    // Translates by the converted x and y, and back.
    void startViewport(SVGPort* port) const;
    void endViewport(SVGPort* port) const;

private:
    // The referenced element when an instance may be drawn, else null.
    SVGElementImpl* target() const;
    // Lays the target out in the pushed directory and copies its record
    // into the use element's.
    SVGLayout innerDoLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                            bool forced, SVGLayoutStatusValue status, SVGElementImpl* target,
                            UDirectory* parentDirectory);
    // x and y in user units.
    float offset(SVGPort* port, bool vertical) const;
};

#endif // SVG_DRAW_USE_ELEMENT_H

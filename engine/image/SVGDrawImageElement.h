// The image element: shows the image its xlink:href names, stretched over
// its x, y, width and height (a zero width or height takes the raster's),
// or a referenced SVG file as a hosted document with the rectangle as its
// viewport. An image that does not load draws nothing; its bounds and hit
// area stay its rectangle.
#ifndef SVG_DRAW_IMAGE_ELEMENT_H
#define SVG_DRAW_IMAGE_ELEMENT_H

#include "SVGDrawImage.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGRectangle.h"

class SVGDrawImageElement : public SVGElementImpl, public SVGDrawImage {
public:
    // Attribute atoms of the element.
    enum Atom : int {
        kAtomHref = 290,
        kAtomX = 685,
        kAtomY = 716,
        kAtomWidth = 681,
        kAtomHeight = 281
    };
    // The presentation-attribute groups the element accepts.
    static constexpr unsigned long kPresentationGroups = 0x2181;

    explicit SVGDrawImageElement(const SVGElementArguments& arguments);
    // Shares the image; the clone waits for it as the original does.
    SVGDrawImageElement(const SVGDrawImageElement& other);
    ~SVGDrawImageElement() override;

    int getClass() const override { return 60; }
    void cleanup() override { SVGElementImpl::cleanup(); }
    XPNode* cloneNodeShallow() const override { return new SVGDrawImageElement(*this); }
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    void setElementChanged(bool changed, bool notifyParent) override;

    bool imageUpdate(const SVGImageRep& rep, int status, int x, int y, int width,
                     int height) override;
    SVGLength getEmbeddedWidth() override;
    SVGLength getEmbeddedHeight() override;
    SVGDocument* getSVGOwnerDocument() const override
    {
        return SVGElementImpl::getSVGOwnerDocument();
    }

    // The stored traits (animated block).
    XPString getHRefTrait() const;
    const SVGLength* getX() const { return lengthTrait(kAtomX); }
    const SVGLength* getY() const { return lengthTrait(kAtomY); }
    const SVGLength* getWidth() const { return lengthTrait(kAtomWidth); }
    const SVGLength* getHeight() const { return lengthTrait(kAtomHeight); }
    // The computed color-profile name; empty for none.
    XPString getColorProfile(const CParentLink* link) const;
    // The rectangle in user units for the port; a negative size is 0.
    SVGRectangle rectangle(SVGPort* port) const;
    float getWidth(SVGPort* port) const;
    float getHeight(SVGPort* port) const;
    // Records the rectangle for the port's drawing and answers it, with a
    // zero width or height taken from a decoded raster.
    using SVGDrawImage::setImageExtents;
    SVGRectangle setImageExtents(SVGPort* port);

private:
    const SVGLength* lengthTrait(int atom) const;
    // Lays the element out into device bounds for the port.
    SVGLayout layoutBounds(SVGPort* port, ValuesBlockSelector block, SVGLayoutStatusValue status);
    // The device bounds of the image rectangle in the port's current state.
    SVGLayout rectangleBounds(SVGPort* port) const;
};

#endif // SVG_DRAW_IMAGE_ELEMENT_H

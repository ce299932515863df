// feImage: brings a picture into the filter graph, either an external
// raster or SVG image named by "xlink:href", drawn as the image element
// draws it over the primitive subregion, or an element of the document
// named by a fragment reference, drawn like a use instance in the filtered
// element's user space. It has no input; its output is plain pixels.
#ifndef SVG_DRAW_FE_IMAGE_ELEMENT_H
#define SVG_DRAW_FE_IMAGE_ELEMENT_H

#include <memory>

#include "SVGDrawUse.h"
#include "SVGDrawfeNodeElement.h"
#include "SVGReferencedImage.h"

class SVGDrawfeImageElement : public SVGDrawfeNodeElement,
                              public SVGDrawUse,
                              public SVGReferencedImageOwner {
public:
    explicit SVGDrawfeImageElement(const SVGElementArguments& arguments);
    // The copy loads its own image once it is in a document.
    SVGDrawfeImageElement(const SVGDrawfeImageElement& other);
    ~SVGDrawfeImageElement() override;

    int getClass() const override { return 93; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawfeImageElement(*this); }
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    // A fragment drawn keeps its own cache state per feImage.
    UDirectoryEntry* createUDirectoryEntry(UDirectory* directory) override;
    // The filter lays its primitives out through the element's layout,
    // which here is the feImage's own.
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    // A fragment is laid out where it will be drawn (the filtered
    // element's user space, this feImage's instance directory), so that
    // drawing finds its bounds and runs ready; the result is its layout.
    // Anything else lays out as any element.
    virtual SVGLayout doLayout(SVGPort* port, ValuesBlockSelector block, bool forced,
                               SVGLayoutStatusValue status);
    // A fragment's layout moves inside the instance directory.
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;

    unsigned char* generateOutput() override;
    // Reads nothing.
    void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}

    void referencedImageChanged(bool complete) override;

    // The reference's text (empty when none).
    XPString getHRef() const;

private:
    // Runs `body` with the referenced element in the setting it is drawn
    // and laid out in: this element pushed as a parent link, the filtered
    // element's filter directory and this instance's directory current;
    // false, without running it, when there is no such element or the
    // instance may not open.
    template <class Body>
    bool inFragment(SVGPort* port, const XPString& reference, Body body);
    // Draws the referenced element into the intermediate image; false when
    // nothing was drawn. `linearRGB` tells the colour space it drew in.
    bool drawFragment(SVGPort* port, const XPString& reference, bool& linearRGB);
    // Draws the external image over the subregion.
    bool drawExternalImage(SVGPort* port, bool& linearRGB);
    // Follows a new reference.
    void loadImage();

    std::unique_ptr<SVGReferencedImage> m_image;
};

#endif // SVG_DRAW_FE_IMAGE_ELEMENT_H

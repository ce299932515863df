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

    unsigned char* generateOutput() override;
    // Reads nothing.
    void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}

    void referencedImageChanged(bool complete) override;

    // The reference's text (empty when none).
    XPString getHRef() const;

private:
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

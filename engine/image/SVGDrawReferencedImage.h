// The image layer's side of an image shown by an element other than the
// image element (the feImage primitive): the image element's loading and
// drawing, with the rectangle given by the element and the arrival told to
// it through its owner interface.
#ifndef SVG_DRAW_REFERENCED_IMAGE_H
#define SVG_DRAW_REFERENCED_IMAGE_H

#include "SVGDrawImage.h"
#include "SVGReferencedImage.h"

class SVGDrawReferencedImage : public SVGReferencedImage, public SVGDrawImage {
public:
    SVGDrawReferencedImage(SVGElementImpl& element, SVGReferencedImageOwner& owner);
    SVGDrawReferencedImage(const SVGDrawReferencedImage&) = delete;
    SVGDrawReferencedImage& operator=(const SVGDrawReferencedImage&) = delete;
    ~SVGDrawReferencedImage() override;

    void setURL(const SVGElementImpl& element, const XPString& url) override;
    void detach(SVGElementImpl& element) override;
    bool exists() const override { return m_image.get() != nullptr; }
    bool isComplete() const override;
    bool draw(SVGPort* port, const SVGRectangle& place, bool opacityShareIsZero,
              SVGBlendingMode mode, SVGColorInterpolation interpolation, bool smooth) override;

    bool imageUpdate(const SVGImageRep& rep, int status, int x, int y, int width,
                     int height) override;
    // Nothing of its own to let go: the element it serves cleans up.
    void cleanup() override {}
    SVGLength getEmbeddedWidth() override;
    SVGLength getEmbeddedHeight() override;
    SVGDocument* getSVGOwnerDocument() const override;

    // Makes the image layer's images for the other layers; done once at
    // library load.
    static void install();

private:
    SVGElementImpl& m_element;
    SVGReferencedImageOwner& m_owner;
    SVGRectangle m_place{0, 0, 0, 0};
};

#endif // SVG_DRAW_REFERENCED_IMAGE_H

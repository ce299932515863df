// An image named by URL as an element other than the image element shows
// it (the feImage primitive): the image layer loads, decodes and draws it
// exactly as it does for the image element. The layers that need such an
// image sit beside the image layer, so they reach it only through this
// interface; the image layer installs the maker when the library loads.
// Without it no image is ever made and such elements draw nothing.
#ifndef SVG_REFERENCED_IMAGE_H
#define SVG_REFERENCED_IMAGE_H

#include "SVGPropertyKeywords.h"
#include "SVGRectangle.h"
#include "XPString.h"

class SVGElementImpl;
class SVGPort;
enum SVGBlendingMode : int32_t;

// The element that shows the image hears of its arrival through this.
class SVGReferencedImageOwner {
public:
    virtual ~SVGReferencedImageOwner() = default;
    // The image's status changed; `complete` once it can be drawn.
    virtual void referencedImageChanged(bool complete) = 0;
};

class SVGReferencedImage {
public:
    virtual ~SVGReferencedImage() = default;

    // Starts or finds the load of the URL for the element (nothing for an
    // empty one or a fragment of the document); the URL held already
    // changes nothing.
    virtual void setURL(const SVGElementImpl& element, const XPString& url) = 0;
    // The element leaves its document: the image stops telling it.
    virtual void detach(SVGElementImpl& element) = 0;
    // Whether an image was found for the URL, and whether it is complete.
    virtual bool exists() const = 0;
    virtual bool isComplete() const = 0;
    // Draws the image stretched over the rectangle (a hosted SVG document
    // gets it as its viewport); false when nothing could be drawn.
    virtual bool draw(SVGPort* port, const SVGRectangle& place, bool opacityShareIsZero,
                      SVGBlendingMode mode, SVGColorInterpolation interpolation, bool smooth) = 0;

    using Maker = SVGReferencedImage* (*)(SVGElementImpl& element, SVGReferencedImageOwner& owner);
    static void installMaker(Maker maker);
    // A new image for the element, or null without an image layer (or
    // memory).
    static SVGReferencedImage* make(SVGElementImpl& element, SVGReferencedImageOwner& owner);
};

#endif // SVG_REFERENCED_IMAGE_H

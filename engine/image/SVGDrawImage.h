// What the image element and the feImage primitive share: the image an
// xlink:href names (through the image cache), the rectangle it fills, and
// drawing it there, either as decoded pixels stretched over the rectangle
// or as a hosted SVG document given the rectangle as its viewport.
#ifndef SVG_DRAW_IMAGE_H
#define SVG_DRAW_IMAGE_H

#include <cstdint>

#include "PathOp.h"
#include "SVGDocumentHost.h"
#include "SVGImage.h"
#include "SVGImageObserver.h"
#include "SVGLength.h"
#include "SVGSVGImage.h"
#include "XPString.h"

class SVGContext;
class SVGDocument;
class SVGElementImpl;
class SVGPort;
class UDirectory;
class ImageSVGContext;
class SVGDrawDocument;
enum SVGBlendingMode : int32_t;
enum SVGColorInterpolation : int32_t;

class SVGDrawImage : public SVGImageObserver, public SVGDocumentHost {
public:
    // moveto, three linetos and closepath over the four corners.
    static const PathOp imageRectPathOps[6];
    // The image flag of a smoothed image.
    static constexpr long kSmoothImage = 4;

    SVGDrawImage() = default;
    // Shares the image (one more reference and lock); the copy builds its
    // own hosted document.
    SVGDrawImage(const SVGDrawImage& other);
    SVGDrawImage& operator=(const SVGDrawImage&) = delete;
    ~SVGDrawImage() override;

    // Resolves the URL for the element: nothing when it is the URL held
    // already or the element is in no document; no image at all for an
    // element of a hosted document, which loads nothing of its own.
    void setInternalImage(const SVGElementImpl* element, const XPString& url);
    // Records the rectangle; a zero width or height takes the raster's
    // once it is decoded.
    void setImageExtents(float x, float y, float width, float height);
    // Draws the hosted document or the raster into the rectangle; false
    // when nothing could be drawn.
    bool drawImage(SVGPort* port, float opacity, bool opacityShareIsZero, SVGBlendingMode mode,
                   SVGColorInterpolation interpolation, float x, float y, float width,
                   float height, long imageFlags, const XPString& colorProfile, bool skipPixels);
    // Builds the hosted document once the SVG bytes are complete.
    void TryLoadSVGImageData();

    bool imageUpdate(const SVGImageRep& rep, int status, int x, int y, int width,
                     int height) override;
    SVGDocument* getHostedSVGDocument() override;

    virtual SVGLength getEmbeddedWidth() = 0;
    virtual SVGLength getEmbeddedHeight() = 0;
    virtual SVGDocument* getSVGOwnerDocument() const = 0;

    SVGImageRep* getImageRep() const { return m_image.get(); }
    const XPString& getHRef() const { return m_href; }
    int32_t getImageStatus() const { return m_status; }
    const float* getCorners() const { return m_corners; }
    SVGDrawDocument* getHostedDocument() const { return m_svgImage.m_document; }
    ImageSVGContext* getHostedContext() const { return m_svgImage.m_context; }

protected:
    // Plays the image rectangle into the port as the current path.
    void playImageRect(SVGPort* port) const;
    // Tells the image that it is to be drawn over width x height user units
    // under the port's matrix (a layout tells it of every drawing before
    // any), so that it decodes its pixels once, for the largest.
    void expectRasterDrawing(SVGPort* port, float width, float height);
    // Where the hosted document's part of a drawing, layout, hit test or
    // transform runs: the port translated to the image's place (in a saved
    // state), its cache directories set aside so that the hosted elements
    // keep their own records, and the hosted context told the viewport.
    // Everything is restored when the scope ends, an exception included.
    class HostedDocumentScope {
    public:
        HostedDocumentScope(SVGPort* port, const SVGDrawImage& image, float x, float y,
                            float width, float height, bool translate = true);
        HostedDocumentScope(const HostedDocumentScope&) = delete;
        HostedDocumentScope& operator=(const HostedDocumentScope&) = delete;
        ~HostedDocumentScope();

    private:
        SVGPort* m_port;
        bool m_saved;
        UDirectory* m_directory;
        UDirectory* m_otherDirectory;
    };

    SVGImage m_image;
    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    XPString m_href;
    float m_corners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t m_status = 0;
    SVGSVGImage m_svgImage;

private:
    // The device pixels width x height user units cover under the port's
    // matrix, rounded up and held to what an image can have (0 when a
    // side cannot be measured).
    struct DeviceSize {
        int32_t width;
        int32_t height;
    };
    static DeviceSize deviceSizeOf(SVGPort* port, float width, float height);

    bool drawRaster(SVGPort* port, float opacity, bool opacityShareIsZero, SVGBlendingMode mode,
                    SVGColorInterpolation interpolation, float x, float y, float width,
                    float height, long imageFlags, const XPString& colorProfile, bool skipPixels);
    // The context hosted documents are built under: the owner document's.
    SVGContext* ownerContext() const;
    // Tells the owner document's host, once per image, that the image is
    // missing from the picture because it does not decode or does not fit.
    void reportUnusableImage();
};

#endif // SVG_DRAW_IMAGE_H

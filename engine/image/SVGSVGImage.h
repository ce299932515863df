// The hosted document an image element shows for an SVG image, with the
// host context it was built on; the holder owns both.
#ifndef SVG_SVG_IMAGE_H
#define SVG_SVG_IMAGE_H

class ImageSVGContext;
class SVGDrawDocument;

class SVGSVGImage {
public:
    SVGSVGImage() = default;
    SVGSVGImage(const SVGSVGImage&) = delete;
    SVGSVGImage& operator=(const SVGSVGImage&) = delete;
    ~SVGSVGImage() { clear(); }

    // Deletes the document, then its context, and asks for a new load.
    void clear();

    SVGDrawDocument* m_document = nullptr;
    ImageSVGContext* m_context = nullptr;
    // Cleared once a load was tried, or found impossible.
    bool m_needsLoad = true;
};

#endif // SVG_SVG_IMAGE_H

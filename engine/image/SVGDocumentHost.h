// What holds a hosted SVG document and hands it to scripts: the image
// element (and feImage primitive) and the view object.
#ifndef SVG_DOCUMENT_HOST_H
#define SVG_DOCUMENT_HOST_H

class SVGDocument;

class SVGDocumentHost {
public:
    virtual ~SVGDocumentHost() = default;
    virtual void cleanup() = 0;
    // The hosted document; null when there is none. Throws
    // VistaneException when the caller may not have it.
    virtual SVGDocument* getHostedSVGDocument() = 0;
};

#endif // SVG_DOCUMENT_HOST_H

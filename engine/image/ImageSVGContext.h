// The host context of a document shown by an image element: it answers
// for the image (its URL and domain, the viewport the element gives it),
// passes the user's settings and the status line on to the showing
// document's context, and fetches nothing: a hosted document loads no
// images, fonts, style sheets or scripts of its own and runs no scripts.
#ifndef IMAGE_SVG_CONTEXT_H
#define IMAGE_SVG_CONTEXT_H

#include "SVGChildContext.h"

class SVGDrawImage;

class ImageSVGContext : public SVGChildContext {
public:
    // The parent is the context of the element that shows the document;
    // `url` is the image's URL, made absolute by the parent.
    ImageSVGContext(SVGContext* parent, SVGDrawImage* drawImage, const XPString& url);

    bool isEmbeddedSVGContext() const override { return true; }
    SVGLength getEmbeddedWidth() override;
    SVGLength getEmbeddedHeight() override;

    // The image's own addresses.
    XPString getReferrer() const override;
    XPString getURL() const override { return m_url; }
    XPString getDomain() const override { return getDomainOfAbsoluteURL(m_url); }
    XPString getAbsoluteURL(const XPString& url) const override { return url; }
    // The viewport is the element's rectangle.
    SVGRectangle getViewRect() override { return SVGRectangle{0, 0, m_imageWidth, m_imageHeight}; }
    void setImageWidth(float width) override { m_imageWidth = width; }
    void setImageHeight(float height) override { m_imageHeight = height; }

    bool evalScript(int, bool, const XPString&, const XPString&) override { return false; }
    bool evaluateScript(const XPString&) override { return false; }
    SVGDocument* getDocument() override { return nullptr; }

private:
    SVGDrawImage* m_drawImage;
    XPString m_url;
    float m_imageWidth = 0;
    float m_imageHeight = 0;
};

#endif // IMAGE_SVG_CONTEXT_H

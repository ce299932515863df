/*
 * Answers the embedded size from the image element and the referrer from the parent's URL, each
 * with a fallback when its pointer is null; construction also registers the context with a
 * non-null parent.
 */
#include "ImageSVGContext.h"

#include "SVGDrawImage.h"

ImageSVGContext::ImageSVGContext(SVGContext* parent, SVGDrawImage* drawImage, const XPString& url)
    : SVGChildContext(parent)
    , m_drawImage(drawImage)
    , m_url(url)
{
    if (parent)
        parent->appendChildContext(this);
}

SVGLength ImageSVGContext::getEmbeddedWidth()
{
    return m_drawImage ? m_drawImage->getEmbeddedWidth() : SVGLength();
}

SVGLength ImageSVGContext::getEmbeddedHeight()
{
    return m_drawImage ? m_drawImage->getEmbeddedHeight() : SVGLength();
}

XPString ImageSVGContext::getReferrer() const
{
    return parent() ? parent()->getURL() : XPString("");
}
